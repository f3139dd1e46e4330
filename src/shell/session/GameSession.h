#pragma once

#include <filesystem>
#include <memory>

#include "core/save/PlayerSaveProgress.h"
#include "engine/ManualHost.h"
#include "engine/Scene.h"
#include "shell/MainScene.h"
#include "shell/console/CombatLogLines.h"

namespace kelvora {

// One run of the game on a ManualHost: builds the main scene on the tables,
// plays frames while moving the host's clock with game time, and can end the
// scene and start it again from the save file (a new launch).
class GameSession {
  public:
    GameSession(ManualHost& host, std::shared_ptr<const Tables> tables,
                MainSceneOptions options = {}, SceneSettings settings = {});
    ~GameSession();

    Scene& scene() { return *scene_; }
    ManualHost& host() { return host_; }
    const Tables& tables() const { return *tables_; }

    // One frame of dt seconds; the clock moves by the scaled time.
    void frame(double dt);
    // The longest run and the frame lengths one plays in: the frame count of
    // any run in these bounds fits a 64-bit integer.
    static constexpr double kMaxPlaySeconds = 1e9;  // about 31 years
    static constexpr double kMinFrame = 0.001;
    static constexpr double kMaxFrame = 3600;
    // Plays frames of `frameLength` until `gameSeconds` of scaled time passed.
    // Throws std::invalid_argument outside the bounds above.
    void play(double gameSeconds, double frameLength);
    // Requests a save and waits until the worker has written it; a request
    // folded by the save pacing is written too.
    void saveAndWait();
    // Paces the writes of this and every restarted scene (long balance runs).
    void setSavePacing(std::optional<SavePacing> pacing);
    // Ends the scene (letting queued saves finish) and builds a fresh one.
    void restart();
    double playedSeconds() const { return played_; }
    // Counts of this session, across restarts.
    struct Counts {
        int64_t saves = 0;
        int64_t victories = 0;
        int64_t defeats = 0;
        int64_t folded = 0;  // save requests merged by the pacing
    };
    Counts counts() const;
    // Combat-log lines added since the last call (the sim's log printer).
    std::vector<std::string> takeCombatLogLines() { return logReader_.take(*scene_); }

  private:
    void build();
    // A request the pacing folded is queued now rather than lost.
    void writeFolded();

    ManualHost& host_;
    std::shared_ptr<const Tables> tables_;
    MainSceneOptions options_;
    SceneSettings settings_;
    std::optional<SavePacing> pacing_;
    std::unique_ptr<Scene> scene_;
    double played_ = 0;
    Counts ofEndedScenes_;
    CombatLogReader logReader_;
};

}  // namespace kelvora
