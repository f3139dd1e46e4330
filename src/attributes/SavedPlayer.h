#pragma once

#include "core/records/PlayerSaveData.h"
#include "engine/Scene.h"

namespace kelvora {

// The player record every rule reads and changes in place.
PlayerSaveData& SavedPlayer(const Scene& scene);

}  // namespace kelvora
