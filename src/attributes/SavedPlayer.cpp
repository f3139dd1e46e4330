/*
 * Returns PlayerManager's own record by reference, so callers' changes land there.
 */
#include "attributes/SavedPlayer.h"

#include "core/save/PlayerManager.h"

namespace kelvora {

PlayerSaveData& SavedPlayer(const Scene& scene) {
    return scene.get<PlayerManager>().player;
}

}  // namespace kelvora
