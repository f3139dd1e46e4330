/*
 * Thin accessors that forward to the scene's services and hold no state.
 */
#include "items/ItemsContext.h"

#include "core/save/PlayerManager.h"
#include "core/save/SaveRequest.h"
#include "engine/Scene.h"
#include "shell/sound/SoundManager.h"
#include "shell/tutorial/TutorialManager.h"

namespace kelvora {

const Tables& ItemTables(const Scene& scene) {
    return scene.get<const Tables>();
}

// Gives a mutable reference even from a const scene, so changes reach the live player data
// directly.
PlayerSaveData& ItemPlayer(const Scene& scene) {
    return scene.get<PlayerManager>().player;
}

Random& ItemRandom(const Scene& scene) {
    return scene.random();
}

void ItemRequestSave(Scene& scene) {
    RequestSave(scene);
}

void ItemTip(Scene& scene, std::string text) {
    scene.presentation().tip(std::move(text));
}

void ItemClickSound(Scene& scene) {
    // A scene without a SoundManager simply stays silent.
    if (SoundManager* sound = scene.find<SoundManager>()) {
        sound->PlayClickSound();
    }
}

}  // namespace kelvora
