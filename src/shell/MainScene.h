#pragma once

#include <memory>

#include "core/tables/Tables.h"
#include "engine/LocalTimeZone.h"
#include "engine/Scene.h"

namespace kelvora {

struct MainSceneOptions {
    // Pause between two encounters, in seconds.
    float sleepTime = 0.5F;
    // The fight panel's automatic-climbing switch at start (not saved).
    bool autoClimb = false;
    // The device's zone, so spans between saved local times are real time;
    // none: the plain local difference.
    std::shared_ptr<const LocalTimeZone> timeZone = nullptr;
};

// Creates the main scene's controllers in their fixed order. The caller
// starts the scene.
void buildMainScene(Scene& scene, std::shared_ptr<const Tables> tables,
                    const MainSceneOptions& options = {});

}  // namespace kelvora
