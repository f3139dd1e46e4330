#pragma once

#include <memory>

#include "core/save/PlayerManager.h"
#include "engine/ManualHost.h"
#include "engine/Scene.h"
#include "feedback/panels/ShellControllers.h"

namespace kelvora::testing {

// A scene with the player holder and the shell's controllers, not started,
// so a test can set up the record before Start runs.
struct ShellScene {
    ManualHost host{"/tmp", std::make_unique<ScriptedRandom>(),
                    DateTime::parse("2026-03-01T08:00:00").value()};
    Scene scene{host};
    PlayerSaveData& player;

    ShellScene() : player(scene.add<PlayerManager>().player) {
        addShellControllers(scene, ShellOptions{.cosmeticSeed = 1});
    }

    // Frames of `dt` scaled seconds until `seconds` have passed.
    void play(double seconds, double dt = 0.02) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            scene.frame(dt);
        }
    }
    template <class T>
    T& get() {
        return scene.get<T>();
    }
};

}  // namespace kelvora::testing
