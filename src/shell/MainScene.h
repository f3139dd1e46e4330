#pragma once

#include <memory>

#include "core/tables/Tables.h"
#include "engine/LocalTimeZone.h"
#include "engine/Scene.h"

namespace kelvora {

struct BuildSettings;
struct LoggedInAccount;

struct MainSceneOptions {
    // Pause between two encounters, in seconds.
    float sleepTime = 0.5F;
    // The fight panel's automatic-climbing switch at start (not saved).
    bool autoClimb = false;
    // The device's zone, so spans between saved local times are real time;
    // none: the plain local difference.
    std::shared_ptr<const LocalTimeZone> timeZone = nullptr;
    // The build's settings and the store account, as a host that has them
    // hands them over (the simulator's --build-settings and --store-account);
    // none: gift codes and the store report themselves unavailable.
    std::shared_ptr<const BuildSettings> buildSettings = nullptr;
    std::shared_ptr<const LoggedInAccount> account = nullptr;
};

// Creates the main scene's controllers in their fixed order. The caller
// starts the scene.
void buildMainScene(Scene& scene, std::shared_ptr<const Tables> tables,
                    const MainSceneOptions& options = {});

}  // namespace kelvora
