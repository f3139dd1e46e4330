/*
 * Loads the player record at start and writes it back during play. The constructor tries the save,
 * the temporary file and the backup in turn and installs the first that decodes, or a new record.
 * Later requests go through a queue: each takes its snapshot on the main thread when its turn
 * comes, the worker encodes and writes it, and the completion reports the result and starts the
 * next. A non-empty stopNotice_ is the one switch that turns queued writes off, so whatever must
 * protect a file on disk sets it.
 */
#include "core/save/PlayerSaveProgress.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/save/Codec.h"
#include "core/save/PlayerManager.h"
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
                           const std::optional<std::string>& lastFailure) {
    // The stop notice outranks a failed write, since it holds for the rest of the run while a
    // failure can clear with the next write.
    if (!stopNotice.empty()) {
        return stopNotice;
    }
    return lastFailure ? "存档失败：" + *lastFailure : std::string();
}

// files_ is built from savePath1_, so that member must stay declared first. The panel callback
// reads the notice members at each call and so shows their current state. Loading comes last and
// needs the player holder in the scene.
PlayerSaveProgress::PlayerSaveProgress(Scene& scene)
    : Controller(scene),
      savePath1_((scene.host().dataDir() / "myData.kelvora").string()),
      files_(savePath1_) {
    scene.info(savePath1_);
    scene.actions().addPanel("SaveNotice", [this] {
        return nlohmann::json{{"text", SaveNoticeText(stopNotice_, lastFailure_)}};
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

void PlayerSaveProgress::ReadLocalData() {
    // The save, then the temporary file of an interrupted write, then the
    // backup. Every copy that cannot be used is kept: moved aside when it is
    // damaged, left in place (with saving off) when it is a newer build's or
    // cannot even be examined.
    for (const std::filesystem::path* path : {&files_.main, &files_.temp, &files_.backup}) {
        const bool temp = path == &files_.temp;
        switch (const Tried tried = tryLoad(*path, temp); tried.outcome) {
            case Outcome::Absent:
                break;
            case Outcome::Loaded:
                if (temp) {
                    // Only into an empty place: a newer build's save stays put.
                    std::error_code ec;
                    // When the main file was damaged it has just been moved aside, so its place is
                    // free. If the rename is skipped or fails, the decoded record is still
                    // installed and play goes on from memory.
                    if (!savingStopped() && absent(files_.main)) {
                        std::filesystem::rename(files_.temp, files_.main, ec);
                    }
                    if (ec) {
                        scene().error("Recovered save data could not be moved into place: " +
                                      ec.message());
                    }
                    scene().info("Save data recovered from the temporary file.");
                } else if (path == &files_.backup) {
                    scene().info("Save data recovered from the backup.");
                }
                install(std::move(*tried.root));
                return;
            // The search goes on after a newer file. With a newer main file and a readable backup,
            // the backup's record is played, but saving is already off, so neither file changes.
            case Outcome::Newer:
                scene().error("Save data " + path->string() +
                              " needs a newer version of the game; it is kept as it is.");
                stopSaving(kNewerNotice);
                break;
            case Outcome::Unexamined:
                stopSaving(kKeptNotice);
                break;
            case Outcome::Unusable:
                // A bad temporary file is what an interrupted write leaves;
                // the next write replaces it.
                if (!temp && !moveAside(*path)) {
                    stopSaving(kKeptNotice);
                }
                break;
        }
    }
    // Reached only when none of the three paths gave a record.
    if (savingStopped()) {
        // Play on a new record in memory; the kept files stay as they are.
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
    // Anything but a regular file is turned away before it is opened; opening a FIFO with no
    // writer, for instance, could block the start.
    if (kind == Kind::Other) {
        scene().error(fmt::format("{} is {}, not a save file.", path.string(), kindName(path)));
        return {Outcome::Unusable, std::nullopt};
    }
    try {
        return {Outcome::Loaded, decodeChecked(readWholeFile(path))};
    } catch (const NewerSaveFormatError& e) {
        scene().error(fmt::format("{}: {}", path.string(), e.what()));
        return {Outcome::Newer, std::nullopt};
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

// Tries the stamped name first, then adds "-2", "-3" and so on up to the bound. Every failure,
// including a target that cannot be examined, ends as false, which tells the caller that the file
// is still in its old place.
bool PlayerSaveProgress::moveAside(const std::filesystem::path& path) {
    const std::string base = path.string() + ".bad-" + stamp(scene().host().localNow());
    try {
        for (int n = 1; n <= kMaxAsideNames; ++n) {
            const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
            // A rename replaces an existing file on POSIX systems, so a taken name has to be
            // skipped or an earlier bad copy would be lost.
            if (examine(target) != Kind::Absent) {
                continue;
            }
            std::error_code ec;
            std::filesystem::rename(path, target, ec);
            if (ec) {
                throw std::system_error(ec, "rename " + path.string());
            }
            scene().error("Unreadable save data moved aside to " + target);
            return true;
        }
        throw std::runtime_error("no free name beside " + path.string());
    } catch (const std::exception& e) {
        scene().error(std::string("Unreadable save data could not be moved aside (") + e.what() +
                      ").");
        return false;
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
    // One reading of the local clock fills all the local dates, so a new record cannot have a
    // logout that differs from its creation.
    const DateTime now = scene().host().localNow();
    player.logoutTime = now;
    player.logoutTimeUtc = scene().host().utcNow();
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

    // The record is only read by the write, so it is still whole for both fallbacks below.
    if (const auto failure = SaveDataWithTempFile(files_, root)) {
        scene().error(kWriteFailed + *failure);
        lastFailure_ = failure;
        // Play on the record built here; the next save tries the disk again.
        install(std::move(root));
        return;
    }
    std::optional<SystemData> back;
    try {
        // Reading the file back proves that it decodes, and play then starts from exactly what the
        // next launch would load. If that fails, the record in memory is used.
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

std::optional<std::string> PlayerSaveProgress::ImportSave(const ImportedSave& imported) {
    if (savingStopped()) {
        return "本次游戏不会存档，无法导入存档";
    }
    // The running write ends first; queued ones are refused from here on.
    scene().tasks().waitIdle();
    SystemData current;
    current.playerSaveDataList.push_back(snapshotPlayer(scene().get<PlayerManager>().player));
    const std::filesystem::path kept =
        files_.main.string() + ".before-import-" + stamp(scene().host().localNow());
    // The copy comes before the replacement, so a failure here returns with the save files
    // unchanged and saving still on.
    if (const auto failure = SaveDataWithTempFile(SaveFiles(kept), current)) {
        scene().error("The current save could not be kept before the import: " + *failure);
        return "当前存档无法备份，未导入：" + *failure;
    }
    try {
        files_.replace(imported.file);
    } catch (const std::exception& e) {
        scene().error(kWriteFailed + std::string(e.what()));
        return std::string("导入失败：") + e.what();
    }
    scene().info("Save imported; the previous record is kept as " + kept.string());
    // Set only after the replacement succeeded; a failed import leaves the run saving as before.
    stopSaving("存档已导入，重新进入游戏后生效");
    return std::nullopt;
}

std::vector<char> PlayerSaveProgress::SerializePlayerData(const SystemData& root) {
    return encodeSaveFile(root);
}

std::optional<std::string> PlayerSaveProgress::SaveDataWithTempFile(const SaveFiles& files,
                                                                    const SystemData& root) {
    // Encoding happens inside the try and before replace is entered, so a record that cannot be
    // encoded comes back as a message with the files untouched. No member is used, which lets the
    // worker call it.
    try {
        files.replace(SerializePlayerData(root));
        return std::nullopt;
    } catch (const std::exception& e) {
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
    // Asked when the request is served, so stopping also refuses requests queued earlier. Once
    // saving is stopped, saveAllowed is not called.
    if (savingStopped() || !saveAllowed()) {
        ++stats_.refused;
        return nullptr;
    }
    PlayerSaveData& player = scene().get<PlayerManager>().player;
    stampLogout(player);
    // The worker owns its copy, taken now on the main thread, so the game may
    // change the live record while the write runs.
    auto save = std::make_shared<PendingSave>(PendingSave{SystemData{}, files_, std::nullopt});
    save->root.playerSaveDataList.push_back(snapshotPlayer(player));
    return save;
}

// Walks past refused and failed requests until one reaches the worker. With three queued and the
// first refused, the second is handed over and the third waits for finished to call this again.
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
        // Both callbacks share ownership of the save, which keeps the snapshot alive until the
        // result is read. The worker's part touches nothing but that save.
        scene().tasks().run(
            [save] { save->failure = SaveDataWithTempFile(save->files, save->root); },
            [this, save](std::exception_ptr error) {
                // Ordinary write errors already come back in save->failure; this covers what
                // escapes that catch, such as an exception not derived from std::exception.
                if (error) {
                    try {
                        std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        save->failure = e.what();
                    } catch (...) {
                        save->failure = "unknown error";
                    }
                }
                finished(save->failure);
            });
        // Leaves isProcessing_ set, since the write is still running; the completion carries on
        // from here.
        return;
    }
    isProcessing_ = false;
}

void PlayerSaveProgress::finished(const std::optional<std::string>& failure) {
    if (failure) {
        ++stats_.failed;
        scene().error(kWriteFailed + *failure);
    } else {
        ++stats_.written;
    }
    // A success passes an empty value, which also clears the player's failure line. The queue
    // moves on after a failure too, so one bad write does not hold up later ones.
    lastFailure_ = failure;
    serveNext();
}

}  // namespace kelvora
