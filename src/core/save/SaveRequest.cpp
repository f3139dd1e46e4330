/*
 * Passes a save request to the scene's PlayerSaveProgress when there is one.
 */
#include "core/save/SaveRequest.h"

#include "core/save/PlayerSaveProgress.h"
#include "engine/Scene.h"

namespace kelvora {

void RequestSave(Scene& scene) {
    if (auto* p = scene.find<PlayerSaveProgress>()) {
        p->UpdateSaveData();
    }
}

}  // namespace kelvora
