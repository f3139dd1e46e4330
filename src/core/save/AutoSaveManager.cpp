/*
 * Keeps one repeating scheduler task per component, whose handle sits in loop_ (0 means none), and
 * turns each tick into a log line and a save request.
 */
#include "core/save/AutoSaveManager.h"

#include <fmt/format.h>

#include "core/save/SaveRequest.h"
#include "engine/Scene.h"

namespace kelvora {

AutoSaveManager::~AutoSaveManager() {
    // The task captures this, so it must not outlive the component.
    if (loop_ != 0) {
        scene().scheduler().cancel(loop_);
    }
}

void AutoSaveManager::Start() {
    SaveDataEvery30Seconds();
}

void AutoSaveManager::SaveDataEvery30Seconds() {
    // A repeated call finds the handle set and adds no second loop.
    if (loop_ == 0) {
        loop_ = scene().scheduler().every(kPeriodSeconds, [this] { SaveGameData(); });
    }
}

void AutoSaveManager::SaveGameData() {
    scene().info(fmt::format("自动保存:{}", static_cast<float>(scene().time())));
    RequestSave(scene());
}

}  // namespace kelvora
