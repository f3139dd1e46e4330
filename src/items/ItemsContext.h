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
// A panel of the items subsystem was shown or hidden.
void ItemPanelEvent(Scene& scene, std::string_view panel, bool shown);
// Starts a tutorial module the first time: the flag is set before it shows,
// so leaving it early never offers it again.
void ItemTutorialOnce(Scene& scene, bool& flag, std::string_view moduleName);

}  // namespace kelvora
