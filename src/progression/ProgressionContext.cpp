#include "progression/ProgressionContext.h"

#include "combat/Fight.h"
#include "core/save/PlayerManager.h"
#include "core/save/SaveRequest.h"
#include "engine/Scene.h"
#include "shell/panels/PanelSwitching.h"
#include "shell/sound/SoundManager.h"
#include "shell/tutorial/TutorialManager.h"

namespace kelvora {

PlayerSaveData& ProgressionPlayer(const Scene& scene) {
    return scene.get<PlayerManager>().player;
}

const Tables& ProgressionTables(const Scene& scene) {
    return scene.get<const Tables>();
}

void ProgressionTip(Scene& scene, std::string text) {
    scene.presentation().tip(std::move(text));
}

void ProgressionClickSound(Scene& scene) {
    if (SoundManager* sound = scene.find<SoundManager>()) {
        sound->PlayClickSound();
    }
}

void ProgressionRequestSave(Scene& scene) {
    RequestSave(scene);
}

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
