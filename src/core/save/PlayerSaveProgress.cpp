#include "core/save/PlayerSaveProgress.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <system_error>
#include <utility>

#include "core/save/Codec.h"
#include "core/save/PlayerManager.h"
#include "core/save/Snapshot.h"
#include "core/tables/Lookups.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

constexpr const char* kDeserializeFailed = "Failed to deserialize player data.";
constexpr const char* kWriteFailed = "Failed to save data with temp file: ";

// A failed look is treated as "there is a file": the reader then tries it and
// moves it aside rather than start a new game over it.
bool present(const std::filesystem::path& path) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    return exists || ec;
}

std::string stamp(DateTime t) {
    const CalendarFields f = t.fields();
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", f.year, f.month, f.day, f.hour, f.minute,
                       f.second);
}

SystemData decodeChecked(std::span<const char> bytes) {
    SystemData root = decodeSaveFile(bytes);
    if (root.playerSaveDataList.empty()) {
        throw DecodeError("the save holds no player");
    }
    return root;
}

}  // namespace

PlayerSaveProgress::PlayerSaveProgress(Scene& scene)
    : Controller(scene),
      savePath1_((scene.host().dataDir() / "myData.kelvora").string()),
      files_(savePath1_) {
    scene.info(savePath1_);
    ReadLocalData();
}

void PlayerSaveProgress::ReadLocalData() {
    if (present(files_.main)) {
        if (auto root = tryLoad(files_.main)) {
            install(std::move(*root));
            return;
        }
        if (!moveAside(files_.main)) {
            return;
        }
    }
    if (present(files_.temp)) {
        if (auto root = tryLoad(files_.temp)) {
            std::error_code ec;
            std::filesystem::rename(files_.temp, files_.main, ec);
            if (ec) {
                scene().error("Recovered save data could not be moved into place: " + ec.message());
            }
            scene().info("Save data recovered from the temporary file.");
            install(std::move(*root));
            return;
        }
    }
    if (present(files_.backup)) {
        if (auto root = tryLoad(files_.backup)) {
            scene().info("Save data recovered from the backup.");
            install(std::move(*root));
            return;
        }
    }
    CreateNewSaveData();
}

std::optional<SystemData> PlayerSaveProgress::DeserializePlayerData() const {
    if (!present(files_.main)) {
        return std::nullopt;
    }
    return decodeChecked(readWholeFile(files_.main));
}

std::optional<SystemData> PlayerSaveProgress::tryLoad(const std::filesystem::path& path) {
    try {
        return decodeChecked(readWholeFile(path));
    } catch (const std::exception& e) {
        scene().error(kDeserializeFailed);
        scene().error(fmt::format("{}: {}", path.string(), e.what()));
        return std::nullopt;
    }
}

bool PlayerSaveProgress::moveAside(const std::filesystem::path& path) {
    const std::string base = path.string() + ".bad-" + stamp(scene().host().localNow());
    std::string target = base;
    for (int n = 2; present(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        savingBlocked_ = true;
        scene().error("Unreadable save data could not be moved aside (" + ec.message() +
                      "); nothing is saved in this run.");
        return false;
    }
    scene().error("Unreadable save data moved aside to " + target);
    return true;
}

void PlayerSaveProgress::install(SystemData root) {
    const std::string version = scene().host().appVersion();
    root.beforeVersion = version;
    root.version = version;
    scene().info(version);
    scene().get<PlayerManager>().player = std::move(root.playerSaveDataList.front());
}

void PlayerSaveProgress::CreateNewSaveData() {
    const Tables& tables = scene().get<const Tables>();
    SystemData root;
    scene().host().preferences().deleteAll();
    PlayerSaveData player;
    const std::string version = scene().host().appVersion();
    root.beforeVersion = version;
    root.version = version;
    const DateTime now = scene().host().localNow();
    player.logoutTime = now;
    player.createTime = now;
    player.meiRiTime = now;
    player.playerShenMiLiLiangData.KaLeiData.monthEndTime = now;
    player.playerTuJianData = InitAllTuJian(tables);
    player.playerChengJiuData = InitAllChengJiu(tables);
    root.playerSaveDataList.push_back(std::move(player));

    if (const auto failure = SaveDataWithTempFile(files_, root)) {
        scene().error(kWriteFailed + *failure);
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

std::vector<char> PlayerSaveProgress::SerializePlayerData(const SystemData& root) {
    return encodeSaveFile(root);
}

std::optional<std::string> PlayerSaveProgress::SaveDataWithTempFile(const SaveFiles& files,
                                                                    const SystemData& root) {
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
    saveQueue_.push_back([this] { return SaveData(); });
    ProcessSaveQueue();
}

void PlayerSaveProgress::Update(float /*dt*/) {
    if (!folded_ || !pacing_ || isProcessing_) {
        return;
    }
    const double now = pacing_->clock();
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
    if (pacing_) {
        lastPacedWrite_ = pacing_->clock();
    }
    enqueue();
}

void PlayerSaveProgress::ProcessSaveQueue() {
    if (isProcessing_) {
        return;
    }
    isProcessing_ = true;
    serveNext();
}

std::shared_ptr<PlayerSaveProgress::PendingSave> PlayerSaveProgress::SaveData() {
    if (savingBlocked_ || !saveAllowed()) {
        ++stats_.refused;
        return nullptr;
    }
    PlayerSaveData& player = scene().get<PlayerManager>().player;
    player.logoutTime = scene().host().localNow();
    // The worker owns its copy, taken now on the main thread, so the game may
    // change the live record while the write runs.
    auto save = std::make_shared<PendingSave>(PendingSave{SystemData{}, files_, std::nullopt});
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
            [save] { save->failure = SaveDataWithTempFile(save->files, save->root); },
            [this, save](std::exception_ptr error) {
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
    serveNext();
}

}  // namespace kelvora
