#include "core/save/PlayerSaveProgress.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/save/Codec.h"
#include "core/save/PlayerManager.h"
#include "core/save/SeenClock.h"
#include "core/save/Snapshot.h"
#include "core/tables/Lookups.h"
#include "core/upgrade/SavedRanges.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

constexpr const char* kDeserializeFailed = "Failed to deserialize player data.";
constexpr const char* kWriteFailed = "Failed to save data with temp file: ";
// Told to the player in the window while a run writes nothing.
constexpr const char* kNewerNotice = "存档来自更新的版本，请更新游戏；本次游戏不会存档";
constexpr const char* kKeptNotice = "存档文件无法读取也无法移开，已原样保留；本次游戏不会存档";
constexpr const char* kUnreadableNotice = "存档文件暂时无法读取，已原样保留；本次游戏不会存档";
constexpr const char* kLoadTitle = "存档提示";
// Far more bad copies than a player ever makes in one second; the bound only
// keeps a folder that answers strangely from holding the start-up.
constexpr int kMaxAsideNames = 100;

// Fixed-width, zero-padded parts make names sort by time: 5 March 2024, 09:07:02 gives
// "20240305-090702".
std::string stamp(DateTime t) {
    const CalendarFields f = t.fields();
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", f.year, f.month, f.day, f.hour, f.minute,
                       f.second);
}

// An empty player list counts as a decode failure here, because install takes the front element
// without a check.
SystemData decodeChecked(std::span<const char> bytes) {
    SystemData root = decodeSaveFile(bytes);
    if (root.playerSaveDataList.empty()) {
        throw DecodeError("the save holds no player");
    }
    return root;
}

enum class Kind { Absent, Regular, Other };

// What is at a path, without following a link. A failed look is an error of
// its own, never taken for "absent" or "present".
Kind examine(const std::filesystem::path& path) {
    struct stat info {};
    if (saveFileSystem().lstat(path.c_str(), &info) != 0) {
        // Only ENOENT means absent. A refused permission, for example, throws, so the caller
        // cannot start a new game over a file it was merely unable to see.
        if (errno == ENOENT) {
            return Kind::Absent;
        }
        throw std::system_error(errno, std::generic_category(), "examine " + path.string());
    }
    // Because lstat looks at the link itself, a symbolic link is Other even when it points to a
    // regular file.
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

// Surely nothing there; a failed look is not "nothing".
bool absent(const std::filesystem::path& path) {
    try {
        return examine(path) == Kind::Absent;
    } catch (const std::exception&) {
        return false;
    }
}

// The first of base, base-2, base-3 … with nothing at it (nor, for a name a
// save is written under, at its temporary file and backup): two copies made
// in one clock second never share a name. Throws when none is free.
std::string freeName(const std::string& base, bool withSiblings) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (examine(name) != Kind::Absent) {
            continue;
        }
        if (withSiblings) {
            const SaveFiles files(name);
            if (examine(files.temp) != Kind::Absent || examine(files.backup) != Kind::Absent) {
                continue;
            }
        }
        return name;
    }
    throw std::runtime_error("no free name beside " + base);
}

// Serves the log text only. It looks at the path a second time and never throws, so a failed look
// just yields "unknown".
std::string kindName(const std::filesystem::path& path) {
    struct stat info {};
    if (saveFileSystem().lstat(path.c_str(), &info) != 0) {
        return "unknown";
    }
    if (S_ISLNK(info.st_mode)) {
        return "a symbolic link";
    }
    if (S_ISDIR(info.st_mode)) {
        return "a folder";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "a FIFO";
    }
    return "not a regular file";
}

}  // namespace

std::string SaveNoticeText(const std::string& stopNotice,
                           const std::optional<std::string>& lastFailureWords) {
    if (!stopNotice.empty()) {
        return stopNotice;
    }
    return lastFailureWords ? "存档失败：" + *lastFailureWords + "（点此查看详情）" : std::string();
}

std::string SaveFailureWords(const std::exception& failure) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) {
        const std::error_code code = system->code();
        if (code == std::errc::no_space_on_device || code.value() == EDQUOT) {
            return "设备存储空间不足";
        }
        if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
            code == std::errc::read_only_file_system) {
            return "没有写入存档的权限";
        }
        if (code == std::errc::is_a_directory || code == std::errc::not_a_directory ||
            code == std::errc::too_many_symbolic_link_levels) {
            return "存档位置被其他文件占用";
        }
        return "存档文件无法写入";
    }
    // The writer's own refusal of a link or a device at the save's path.
    if (std::string_view(failure.what()).find("not a regular file") != std::string_view::npos) {
        return "存档位置被其他文件占用";
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return "内存不足";
    }
    return "存档文件无法写入";
}

PlayerSaveProgress::PlayerSaveProgress(Scene& scene)
    : Controller(scene),
      savePath1_((scene.host().dataDir() / "myData.kelvora").string()),
      files_(savePath1_) {
    scene.info(savePath1_);
    scene.actions().addPanel("SaveNotice", [this] {
        const bool failed = stopNotice_.empty() && lastFailure_;
        return nlohmann::json{
            {"text",
             SaveNoticeText(stopNotice_,
                            failed ? std::optional<std::string>(lastFailureWords_) : std::nullopt)},
            {"details", failed ? *lastFailure_ : std::string()}};
    });
    ReadLocalData();
}

void PlayerSaveProgress::stopSaving(std::string notice) {
    if (notice.empty()) {
        notice = "本次游戏不会存档";  // an empty notice would read as "saving works"
    }
    scene().error("Nothing is saved in this run: " + notice);
    if (stopNotice_.empty()) {
        stopNotice_ = std::move(notice);
    }
}

void PlayerSaveProgress::noteLoad(std::string line) {
    if (!loadNotice_) {
        loadNotice_ = PlayerNotice{kLoadTitle, {}};
    }
    loadNotice_->lines.push_back(std::move(line));
}

void PlayerSaveProgress::ReadLocalData() {
    // The save, then the temporary file of an interrupted write, then the
    // backup. Every copy that cannot be used is kept: moved aside when it is
    // damaged, left in place (with saving off) when it is a newer build's or
    // cannot be examined or read. The player is told of each.
    loadNotice_.reset();
    bool movedAside = false;
    bool seenAny = false;
    for (const std::filesystem::path* path : {&files_.main, &files_.temp, &files_.backup}) {
        const bool temp = path == &files_.temp;
        const std::string name = path->filename().string();
        Tried tried = tryLoad(*path, temp);
        if (tried.outcome != Outcome::Absent && !temp) {
            seenAny = true;
        }
        switch (tried.outcome) {
            case Outcome::Absent:
                break;
            case Outcome::Loaded:
                if (temp) {
                    // Only into an empty place: a newer build's save stays put.
                    std::error_code ec;
                    if (!savingStopped() && absent(files_.main)) {
                        std::filesystem::rename(files_.temp, files_.main, ec);
                    }
                    if (ec) {
                        scene().error("Recovered save data could not be moved into place: " +
                                      ec.message());
                    }
                    scene().info("Save data recovered from the temporary file.");
                    if (seenAny) {
                        noteLoad("已读取上次未写完的存档（" + name + "）");
                    }
                } else if (path == &files_.backup) {
                    scene().info("Save data recovered from the backup.");
                    noteLoad("已读取备份存档（" + name + "），进度可能比上次少一些");
                } else if (auto newer = newerBackup(*tried.root)) {
                    // The copies were swapped: the first write would rotate the
                    // older save over the newer one. Play the newer; the older
                    // becomes the backup.
                    scene().info("The backup is newer than the save; the backup is played.");
                    noteLoad("备份存档（" + files_.backup.filename().string() + "）比存档（" +
                             name + "）新，已读取备份；旧存档将保留为备份");
                    tried.root = std::move(newer);
                }
                if (loadNotice_) {
                    if (movedAside) {
                        noteLoad("移开的文件保留在存档目录中，改回原名即可重新读取");
                    }
                    if (savingStopped()) {
                        noteLoad("本次游戏不会存档，原有文件不会被覆盖");
                    }
                    noteLoad("也可以用之前导出的存档码导入进度");
                }
                install(std::move(*tried.root));
                return;
            case Outcome::Newer:
                scene().error("Save data " + path->string() +
                              " needs a newer version of the game; it is kept as it is.");
                stopSaving(kNewerNotice);
                noteLoad("存档（" + name + "）来自更新的版本，已原样保留；请更新游戏");
                break;
            case Outcome::Unexamined:
                stopSaving(kKeptNotice);
                noteLoad("存档（" + name + "）无法查看，已原样保留");
                break;
            case Outcome::Unreadable:
                stopSaving(kUnreadableNotice);
                noteLoad("存档（" + name + "）暂时无法读取（权限或磁盘错误），已原样保留");
                break;
            case Outcome::Unusable:
                // A bad temporary file is what an interrupted write leaves;
                // the next write replaces it.
                if (temp) {
                    break;
                }
                if (const auto target = moveAside(*path)) {
                    movedAside = true;
                    noteLoad("存档（" + name + "）已损坏，已移到 " + *target);
                } else {
                    stopSaving(kKeptNotice);
                    noteLoad("存档（" + name + "）已损坏且无法移开，已原样保留");
                }
                break;
        }
    }
    if (seenAny) {
        noteLoad("没有可以读取的存档，已开始新游戏");
        if (movedAside) {
            noteLoad("移开的文件保留在存档目录中，改回原名即可重新读取");
        }
        noteLoad("可以用之前导出的存档码导入进度");
    }
    if (savingStopped()) {
        // Play on a new record in memory; the kept files stay as they are.
        noteLoad("本次游戏不会存档，原有文件不会被覆盖");
        install(newRecord());
        scene().info("New game played without saving in this run.");
        return;
    }
    CreateNewSaveData();
}

std::optional<SystemData> PlayerSaveProgress::DeserializePlayerData() const {
    if (examine(files_.main) == Kind::Absent) {
        return std::nullopt;
    }
    return decodeChecked(readWholeFile(files_.main));
}

PlayerSaveProgress::Tried PlayerSaveProgress::tryLoad(const std::filesystem::path& path,
                                                      bool temp) {
    Kind kind = Kind::Absent;
    try {
        kind = examine(path);
    } catch (const std::exception& e) {
        scene().error(std::string("Save data could not be examined: ") + e.what());
        return {Outcome::Unexamined, std::nullopt};
    }
    if (kind == Kind::Absent) {
        return {Outcome::Absent, std::nullopt};
    }
    if (kind == Kind::Other) {
        scene().error(fmt::format("{} is {}, not a save file.", path.string(), kindName(path)));
        return {Outcome::Unusable, std::nullopt};
    }
    try {
        return {Outcome::Loaded, decodeChecked(readWholeFile(path))};
    } catch (const NewerSaveFormatError& e) {
        scene().error(fmt::format("{}: {}", path.string(), e.what()));
        return {Outcome::Newer, std::nullopt};
    } catch (const std::system_error& e) {
        // The disk or the permissions said no: the bytes may be fine.
        scene().error(fmt::format("{} could not be read: {}", path.string(), e.what()));
        return {temp ? Outcome::Unusable : Outcome::Unreadable, std::nullopt};
    } catch (const std::exception& e) {
        if (temp) {
            scene().info(fmt::format("Temporary file of an interrupted write ignored: {}: {}",
                                     path.string(), e.what()));
        } else {
            scene().error(kDeserializeFailed);
            scene().error(fmt::format("{}: {}", path.string(), e.what()));
        }
        return {Outcome::Unusable, std::nullopt};
    }
}

namespace {

// The age of a copy by its content, not its name: the latest instant its
// record has seen (a save of an older build has only its logout time).
DateTime contentAge(const SystemData& root) {
    if (root.playerSaveDataList.empty()) {
        return {};
    }
    const PlayerSaveData& player = root.playerSaveDataList.front();
    return player.latestSeenUtc != DateTime{} ? player.latestSeenUtc : player.logoutTimeUtc;
}

}  // namespace

std::optional<SystemData> PlayerSaveProgress::newerBackup(const SystemData& save) const {
    try {
        if (examine(files_.backup) != Kind::Regular) {
            return std::nullopt;
        }
        SystemData backup = decodeChecked(readWholeFile(files_.backup));
        if (contentAge(backup) > contentAge(save)) {
            return backup;
        }
    } catch (const std::exception&) {
        // A backup that cannot be read is looked at again only when needed.
    }
    return std::nullopt;
}

std::optional<std::string> PlayerSaveProgress::moveAside(const std::filesystem::path& path) {
    const std::string base = path.string() + ".bad-" + stamp(scene().host().localNow());
    try {
        const std::string target = freeName(base, false);
        std::error_code ec;
        std::filesystem::rename(path, target, ec);
        if (ec) {
            throw std::system_error(ec, "rename " + path.string());
        }
        scene().error("Unreadable save data moved aside to " + target);
        return std::filesystem::path(target).filename().string();
    } catch (const std::exception& e) {
        scene().error(std::string("Unreadable save data could not be moved aside (") + e.what() +
                      ").");
        return std::nullopt;
    }
}

void PlayerSaveProgress::install(SystemData root) {
    const std::string version = scene().host().appVersion();
    root.beforeVersion = version;
    root.version = version;
    scene().info(version);
    PlayerSaveData& player = scene().get<PlayerManager>().player;
    // The list must not be empty; decodeChecked and newRecord both see to that. The holder's
    // record is assigned in place, so references to it stay valid, and the ranges are checked only
    // after the new values are in.
    player = std::move(root.playerSaveDataList.front());
    // A place out of range would send the fight and the navigator off the
    // grid at every start; only the stray fields are pulled back.
    for (const std::string& change : ClampSavedRanges(player)) {
        scene().error(change);
    }
}

SystemData PlayerSaveProgress::newRecord() {
    const Tables& tables = scene().get<const Tables>();
    SystemData root;
    PlayerSaveData player;
    const std::string version = scene().host().appVersion();
    root.beforeVersion = version;
    root.version = version;
    const DateTime now = scene().host().localNow();
    player.logoutTime = now;
    player.logoutTimeUtc = scene().host().utcNow();
    player.latestSeenUtc = player.logoutTimeUtc;
    player.createTime = now;
    player.meiRiTime = now;
    player.playerShenMiLiLiangData.KaLeiData.monthEndTime = now;
    player.playerTuJianData = InitAllTuJian(tables);
    player.playerChengJiuData = InitAllChengJiu(tables);
    root.playerSaveDataList.push_back(std::move(player));
    return root;
}

void PlayerSaveProgress::CreateNewSaveData() {
    scene().host().preferences().deleteAll();
    SystemData root = newRecord();

    if (const auto failure = SaveDataWithTempFile(files_, root, &lastFailureWords_)) {
        scene().error(kWriteFailed + *failure);
        lastFailure_ = failure;
        // Play on the record built here; the next save tries the disk again.
        install(std::move(root));
        return;
    }
    std::optional<SystemData> back;
    try {
        back = DeserializePlayerData();
    } catch (const std::exception& e) {
        scene().error(fmt::format("{}: {}", savePath1_, e.what()));
    }
    if (!back) {
        scene().error(kDeserializeFailed);
        install(std::move(root));
        return;
    }
    install(std::move(*back));
    scene().info("New save data created and serialized.");
}

// Both clocks of the moment a record leaves the game: the start of play
// measures time away and checks the clock with them.
void PlayerSaveProgress::stampLogout(PlayerSaveData& player) const {
    player.logoutTime = scene().host().localNow();
    player.logoutTimeUtc = scene().host().utcNow();
    NoteSeen(player, player.logoutTimeUtc);
}

std::string PlayerSaveProgress::ExportSaveCode() {
    PlayerSaveData& player = scene().get<PlayerManager>().player;
    // With saving off the logout times stay untouched, so the code carries those the record
    // already had.
    if (!savingStopped()) {
        stampLogout(player);
    }
    SystemData root;
    root.playerSaveDataList.push_back(snapshotPlayer(player));
    const std::string code = EncodeSaveCode(SerializePlayerData(root));
    // The code is taken from its own snapshot before this request is queued. With saving off the
    // request is simply counted as refused.
    UpdateSaveData();
    return code;
}

std::optional<std::string> PlayerSaveProgress::ImportSave(const ImportedSave& imported,
                                                          std::string_view keptAs) {
    if (savingStopped()) {
        return "本次游戏不会存档，无法导入存档";
    }
    // The running write ends first; queued ones are refused from here on.
    scene().tasks().waitIdle();
    SystemData current;
    current.playerSaveDataList.push_back(snapshotPlayer(scene().get<PlayerManager>().player));
    std::filesystem::path kept;
    try {
        kept = freeName(files_.main.string() + "." + std::string(keptAs) + "-" +
                            stamp(scene().host().localNow()),
                        true);
    } catch (const std::exception& e) {
        scene().error(std::string("The current save could not be kept before the import: ") +
                      e.what());
        return std::string("当前存档无法备份，未导入：") + e.what();
    }
    if (const auto failure = SaveDataWithTempFile(SaveFiles(kept), current)) {
        scene().error("The current save could not be kept before the import: " + *failure);
        return "当前存档无法备份，未导入：" + *failure;
    }
    try {
        files_.replace(importedForThisClock(imported));
    } catch (const std::exception& e) {
        scene().error(kWriteFailed + std::string(e.what()));
        return std::string("导入失败：") + e.what();
    }
    scene().info("Save imported; the previous record is kept as " + kept.string());
    stopSaving("存档已导入，重新进入游戏后生效");
    return std::nullopt;
}

std::vector<char> PlayerSaveProgress::importedForThisClock(const ImportedSave& imported) const {
    // A code's clock is the other device's (or a forged one): instants ahead
    // of this clock would hold back time away and the daily refresh here
    // until this clock reached them.
    SystemData root = imported.root;
    const DateTime utc = scene().host().utcNow();
    const DateTime local = scene().host().localNow();
    bool changed = false;
    for (PlayerSaveData& player : root.playerSaveDataList) {
        const DateTime seen =
            player.latestSeenUtc != DateTime{} ? player.latestSeenUtc : player.logoutTimeUtc;
        if (seen <= utc.addSeconds(kClockRollbackToleranceSeconds)) {
            continue;
        }
        player.latestSeenUtc = utc;
        player.meiRiTime = std::min(player.meiRiTime, local);
        changed = true;
    }
    if (!changed) {
        return imported.file;
    }
    scene().info("The imported save's clock is ahead of this one; its latest instant is now.");
    return SerializePlayerData(root);
}

std::vector<char> PlayerSaveProgress::SerializePlayerData(const SystemData& root) {
    return encodeSaveFile(root);
}

std::optional<std::string> PlayerSaveProgress::SaveDataWithTempFile(const SaveFiles& files,
                                                                    const SystemData& root,
                                                                    std::string* words) {
    try {
        files.replace(SerializePlayerData(root));
        return std::nullopt;
    } catch (const std::exception& e) {
        if (words != nullptr) {
            *words = SaveFailureWords(e);
        }
        return std::string(e.what());
    }
}

void PlayerSaveProgress::UpdateSaveData() {
    if (pacing_) {
        const double now = pacing_->clock();
        // With an interval of 1 and a write begun at 10.0, a request at 10.4 is folded. Once one
        // is folded, later requests join it even after 11.0, until Update or saveFoldedNow queues
        // the single write. The first request of a run has no earlier write and goes straight
        // through.
        if (folded_ || isProcessing_ ||
            (lastPacedWrite_ && now - *lastPacedWrite_ < pacing_->interval)) {
            folded_ = true;
            ++stats_.folded;
            return;
        }
        lastPacedWrite_ = now;
    }
    enqueue();
}

void PlayerSaveProgress::enqueue() {
    // The action runs when it is served, not now, so a request that waited behind a write stores
    // the record as it is at that later moment.
    saveQueue_.push_back([this] { return SaveData(); });
    ProcessSaveQueue();
}

void PlayerSaveProgress::Update(float /*dt*/) {
    if (!folded_ || !pacing_ || isProcessing_) {
        return;
    }
    const double now = pacing_->clock();
    // The interval counts from the start of the last write. If that began at 10.0 and ran for 3
    // seconds, a request folded meanwhile is queued at the first update after it ends.
    if (lastPacedWrite_ && now - *lastPacedWrite_ < pacing_->interval) {
        return;
    }
    folded_ = false;
    lastPacedWrite_ = now;
    enqueue();
}

void PlayerSaveProgress::saveFoldedNow() {
    if (!folded_) {
        return;
    }
    folded_ = false;
    // A folded request can outlive its pacing when that is switched off; Update then ignores it,
    // and this call still queues it.
    if (pacing_) {
        lastPacedWrite_ = pacing_->clock();
    }
    enqueue();
}

void PlayerSaveProgress::ProcessSaveQueue() {
    if (isProcessing_) {
        return;
    }
    // Set before serving and cleared only when the queue runs empty, so there is a single chain of
    // writes and a second call cannot start another.
    isProcessing_ = true;
    serveNext();
}

std::shared_ptr<PlayerSaveProgress::PendingSave> PlayerSaveProgress::SaveData() {
    PlayerSaveData& player = scene().get<PlayerManager>().player;
    // Time played is not time away, whether or not this save writes.
    NoteSeen(player, scene().host().utcNow());
    if (savingStopped() || !saveAllowed()) {
        ++stats_.refused;
        return nullptr;
    }
    stampLogout(player);
    // The worker owns its copy, taken now on the main thread, so the game may
    // change the live record while the write runs.
    auto save = std::make_shared<PendingSave>(PendingSave{SystemData{}, files_, std::nullopt, {}});
    save->root.playerSaveDataList.push_back(snapshotPlayer(player));
    return save;
}

void PlayerSaveProgress::serveNext() {
    while (!saveQueue_.empty()) {
        SaveAction action = std::move(saveQueue_.front());
        saveQueue_.pop_front();
        std::shared_ptr<PendingSave> save;
        try {
            save = action();
        } catch (const std::exception& e) {
            // A request that could not even be prepared must not stall the rest.
            ++stats_.failed;
            scene().error(std::string("Save request failed: ") + e.what());
            continue;
        }
        if (!save) {
            continue;
        }
        scene().tasks().run(
            [save] {
                save->failure = SaveDataWithTempFile(save->files, save->root, &save->failureWords);
            },
            [this, save](std::exception_ptr error) {
                if (error) {
                    try {
                        std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        save->failure = e.what();
                        save->failureWords = SaveFailureWords(e);
                    } catch (...) {
                        save->failure = "unknown error";
                        save->failureWords = "存档文件无法写入";
                    }
                }
                finished(save->failure, save->failureWords);
            });
        return;
    }
    isProcessing_ = false;
}

void PlayerSaveProgress::finished(const std::optional<std::string>& failure,
                                  const std::string& words) {
    if (failure) {
        ++stats_.failed;
        scene().error(kWriteFailed + *failure);
    } else {
        ++stats_.written;
    }
    lastFailure_ = failure;
    lastFailureWords_ = failure ? words : std::string();
    serveNext();
}

}  // namespace kelvora
