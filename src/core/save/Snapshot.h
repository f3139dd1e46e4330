#pragma once

#include "core/records/PlayerSaveData.h"

namespace kelvora {

// A deep copy of the player record for the save worker: it owns every piece of
// equipment, so the main thread may go on changing the live record (and its
// shared pieces) while the copy is written.
PlayerSaveData snapshotPlayer(const PlayerSaveData& player);

}  // namespace kelvora
