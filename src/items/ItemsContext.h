#pragma once

#include <string>
#include <string_view>

#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"
#include "engine/Random.h"

namespace kelvora {

class Scene;

// What the item controllers need from the rest of the game, in one place.
const Tables& ItemTables(const Scene& scene);
PlayerSaveData& ItemPlayer(const Scene& scene);
Random& ItemRandom(const Scene& scene);
// Asks the save runner for a save; returns at once.
void ItemRequestSave(Scene& scene);
// A floating tip on the named panel (the bag or the forge).
void ItemTip(Scene& scene, std::string text);
void ItemClickSound(Scene& scene);

}  // namespace kelvora
