/*
 * Gives features short free functions over the scene's registry, host and presentation. Lookups
 * through get throw std::logic_error when the scene lacks the object, while the click sound uses
 * find and does nothing.
 */
#include "feedback/FeatureContext.h"

#include "core/save/PlayerManager.h"
#include "core/save/SeenClock.h"
#include "engine/Scene.h"
#include "feedback/sound/SoundManager.h"

namespace kelvora {

// Returns the live record, so a caller's changes are made in place.
PlayerSaveData& GamePlayer(const Scene& scene) {
    return scene.get<PlayerManager>().player;
}

const Tables& GameTables(const Scene& scene) {
    return scene.get<const Tables>();
}

Random& GameRandom(const Scene& scene) {
    return scene.random();
}

DateTime GameNow(const Scene& scene) {
    return scene.host().localNow();
}

DateTime GameSeenNow(const Scene& scene) {
    return SeenLocalNow(GamePlayer(scene), scene.host());
}

void GameTip(Scene& scene, std::string text) {
    scene.presentation().tip(std::move(text));
}

void GameClickSound(Scene& scene) {
    if (SoundManager* sound = scene.find<SoundManager>()) {
        sound->PlayClickSound();
    }
}

}  // namespace kelvora
