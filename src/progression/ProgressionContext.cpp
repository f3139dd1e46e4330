/*
 * Two helpers that look up another controller in the scene and pass it one call, doing nothing
 * when it is absent.
 */
#include "progression/ProgressionContext.h"

#include "combat/Fight.h"
#include "engine/Scene.h"
#include "feedback/panels/PanelSwitching.h"

namespace kelvora {

void ProgressionEndMainLineFight(Scene& scene) {
    if (Fight* fight = scene.find<Fight>()) {
        fight->ClearMonsters();
    }
}

void ProgressionReturnToMainTab(Scene& scene) {
    if (UIQieHuan* tabs = scene.find<UIQieHuan>()) {
        tabs->CloseOtherUI(1);
    }
}

}  // namespace kelvora
