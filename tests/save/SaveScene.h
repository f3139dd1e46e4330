#pragma once

// A main scene reduced to the save components, on a scratch data directory
// and an exact clock, plus a gate that holds the worker so a test can act
// while a save is "running".

#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/save/AutoSaveManager.h"
#include "core/save/ExitGame.h"
#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveFile.h"
#include "core/upgrade/GengXin.h"
#include "engine/ManualHost.h"
#include "engine/Scene.h"
#include "save/SaveTestKit.h"

namespace kelvora::savetest {

inline const DateTime kStart = DateTime::parse("2026-01-01T08:00:00").value();

struct SaveGame {
    TempDir dir;
    ManualHost host{dir.path(), std::make_unique<ScriptedRandom>(), kStart};
    std::shared_ptr<Tables> tables = smallTables(6, 4);
    std::unique_ptr<Scene> scene;

    std::filesystem::path mainFile() const { return dir.path() / "myData.kelvora"; }
    std::filesystem::path tempFile() const { return dir.path() / "myData.kelvora.tmp"; }
    std::filesystem::path backupFile() const { return dir.path() / "myData.kelvora.bak"; }

    // Creates the components (the start-up read happens here) and starts them.
    void open() {
        scene = std::make_unique<Scene>(host);
        scene->provide(std::shared_ptr<const Tables>(tables));
        scene->add<PlayerManager>();
        scene->add<PlayerSaveProgress>();
        scene->add<AutoSaveManager>();
        scene->add<ExitGame>();
        scene->add<GengXin>();
        scene->start();
    }
    void close() {
        if (scene) {
            scene->finishBackgroundWork();
            scene.reset();
        }
    }
    PlayerSaveData& player() const { return scene->get<PlayerManager>().player; }
    PlayerSaveProgress& saver() const { return scene->get<PlayerSaveProgress>(); }
    SystemData onDisk() const { return decodeSaveFile(readWholeFile(mainFile())); }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            scene->frame(dt);
        }
    }
};

// Holds the worker until released (and at the latest when it goes away).
class WorkerGate {
  public:
    explicit WorkerGate(Scene& scene) : state_(std::make_shared<State>()) {
        scene.tasks().run(
            [state = state_] {
                std::unique_lock lock(state->mutex);
                state->cv.wait(lock, [&] { return state->open; });
            },
            nullptr);
    }
    ~WorkerGate() { release(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;
    void release() {
        {
            std::lock_guard lock(state_->mutex);
            state_->open = true;
        }
        state_->cv.notify_all();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace kelvora::savetest
