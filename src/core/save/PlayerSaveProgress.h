#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/PlayerSaveData.h"
#include "core/save/SaveCode.h"
#include "core/save/SaveFile.h"
#include "engine/Controller.h"

namespace kelvora {

// Counts of what the save runner did in this run (QA console and tests).
struct SaveStats {
    int written = 0;
    int failed = 0;
    int refused = 0;
    int folded = 0;  // requests merged into a later write by the pacing
};

// Long balance runs play days in seconds, and the disk would set their pace.
// With pacing, a request that comes within `interval` seconds of `clock` after
// the last write began (or while one runs) is folded into one later write of
// the newest record, made once the interval is over. Without it, every request
// is one full save.
struct SavePacing {
    std::function<double()> clock;  // monotonic seconds
    double interval = 1;
};

// A card the player meets at the start of a run: what happened, and what
// they can do about it.
struct PlayerNotice {
    std::string title;
    std::vector<std::string> lines;
};

// The window's persistent line about saving: why this run saves nothing, or
// the reason of the last failed write in words until a write succeeds; else
// empty.
std::string SaveNoticeText(const std::string& stopNotice,
                           const std::optional<std::string>& lastFailureWords);
// Why a write failed, in the player's words (a full disk, no permission, a
// folder or link where the save goes); the message itself goes to the log
// and the notice's details.
std::string SaveFailureWords(const std::exception& failure);

// Reads the save file when the main scene creates it (the player holder must
// exist already) and serves save requests one at a time on the scene's
// worker: the main thread never waits for the disk.
class PlayerSaveProgress : public Controller {
  public:
    explicit PlayerSaveProgress(Scene& scene);

    // Installs the saved player in the holder. A save that cannot be read is
    // never replaced by a blank game: it is moved aside and the newest good
    // copy (the temporary file of an interrupted write, then the backup) is
    // used; only without one does a new game start. A damaged backup is moved
    // aside too; a newer build's file, or one that cannot be examined or moved,
    // stays in place and the run saves nothing.
    void ReadLocalData();
    // Nothing when there is no save file; throws when it cannot be read.
    std::optional<SystemData> DeserializePlayerData() const;
    // Makes, writes (on this thread, outside the queue) and reads back a new save.
    void CreateNewSaveData();
    // Queues a full save and returns at once.
    void UpdateSaveData();
    // Starts the runner unless it is serving already; returns at once.
    void ProcessSaveQueue();
    // Checks whether a folded request is due.
    void Update(float dt) override;

    // The live record as a save code (what a fresh write stores, and one is
    // queued). Works while saving is off too: it is only a copy.
    std::string ExportSaveCode();
    // Makes a checked code the save: the live record is kept first as
    // "myData.kelvora.before-import-<date>-<time>" (with "-2", "-3" … when
    // that name, its ".tmp" or its ".bak" is taken), then the imported file
    // replaces the save (the old one becomes the backup as with every write),
    // and this run saves no more, so the record in memory cannot overwrite
    // it: the host starts the scene again. Refused (nothing changed) while
    // saving is off or when the copy cannot be kept. Returns the refusal or
    // failure, or nothing.
    // `keptAs` names the copy ("before-cloud" for a cloud restore).
    std::optional<std::string> ImportSave(const ImportedSave& imported,
                                          std::string_view keptAs = "before-import");

    void setPacing(std::optional<SavePacing> pacing) { pacing_ = std::move(pacing); }
    // Queues a folded request now, whatever the pacing: a run's last save.
    void saveFoldedNow();
    bool hasFolded() const { return folded_; }

    // The integrity checks' say before a queued save writes; a refusal writes
    // nothing and leaves logoutTime alone. Asked on the main thread.
    std::function<bool()> saveAllowed = [] { return true; };

    const std::string& savePath1() const { return savePath1_; }
    const SaveFiles& files() const { return files_; }
    bool isProcessing() const { return isProcessing_; }
    size_t queuedRequests() const { return saveQueue_.size(); }
    const SaveStats& stats() const { return stats_; }
    // True when this run writes nothing (see stopSaving).
    bool savingBlocked() const { return savingStopped(); }

    // Turns saving off for the rest of this run (a kept file the next write
    // would replace, a clock the integrity check refuses). The notice tells
    // the player why; the first one stays.
    void stopSaving(std::string notice);
    bool savingStopped() const { return !stopNotice_.empty(); }
    const std::string& stopNotice() const { return stopNotice_; }
    // What the load had to do instead of simply reading the save (a copy
    // taken in its place, files moved aside or kept, a new game for want of a
    // readable one); nothing when the save was read as it is.
    const std::optional<PlayerNotice>& loadNotice() const { return loadNotice_; }
    // The reason of the last failed write, until a write succeeds. Both show
    // in the panel "SaveNotice" ({"text": SaveNoticeText(...), "details":
    // the failure's own message, or ""}).
    const std::optional<std::string>& lastFailure() const { return lastFailure_; }

    static std::vector<char> SerializePlayerData(const SystemData& root);
    // Writes through the temporary file; the failure message, or nothing
    // (and the failure in words into `words`, when given).
    static std::optional<std::string> SaveDataWithTempFile(const SaveFiles& files,
                                                           const SystemData& root,
                                                           std::string* words = nullptr);

  private:
    // One save on its way to the disk: the snapshot, and the worker's answer.
    struct PendingSave {
        SystemData root;
        SaveFiles files;
        std::optional<std::string> failure;
        std::string failureWords;
    };
    // One queued request. Served on the main thread: returns the save for the
    // worker, or nothing when it is refused.
    using SaveAction = std::function<std::shared_ptr<PendingSave>()>;

    std::shared_ptr<PendingSave> SaveData();
    std::vector<char> importedForThisClock(const ImportedSave& imported) const;
    void stampLogout(PlayerSaveData& player) const;
    void enqueue();
    void serveNext();
    void finished(const std::optional<std::string>& failure, const std::string& words);
    enum class Outcome { Absent, Loaded, Unusable, Newer, Unexamined, Unreadable };
    struct Tried {
        Outcome outcome;
        std::optional<SystemData> root;
    };
    Tried tryLoad(const std::filesystem::path& path, bool temp);
    // The backup when it reads and its content is newer than the save's.
    std::optional<SystemData> newerBackup(const SystemData& save) const;
    // The new file name, or nothing when the copy could not be moved.
    std::optional<std::string> moveAside(const std::filesystem::path& path);
    void noteLoad(std::string line);
    SystemData newRecord();
    void install(SystemData root);

    std::string savePath1_;
    SaveFiles files_;
    // Only the main thread touches the queue and the flag; the worker gets a
    // finished snapshot and hands back a result.
    std::deque<SaveAction> saveQueue_;
    bool isProcessing_ = false;
    std::string stopNotice_;
    std::optional<std::string> lastFailure_;
    std::string lastFailureWords_;
    std::optional<PlayerNotice> loadNotice_;
    SaveStats stats_;
    std::optional<SavePacing> pacing_;
    std::optional<double> lastPacedWrite_;
    bool folded_ = false;
};

}  // namespace kelvora
