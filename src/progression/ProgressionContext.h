#pragma once

#include <string>
#include <string_view>

#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"

namespace kelvora {

class Scene;

// What the progression controllers need from the rest of the game.
PlayerSaveData& ProgressionPlayer(const Scene& scene);
const Tables& ProgressionTables(const Scene& scene);
void ProgressionTip(Scene& scene, std::string text);
void ProgressionClickSound(Scene& scene);
void ProgressionRequestSave(Scene& scene);
// Ends the main-line bout so the fight looks for a new group where the hero
// now stands.
void ProgressionEndMainLineFight(Scene& scene);
// Back to the main tab (the bottom tab switcher's tab 1).
void ProgressionReturnToMainTab(Scene& scene);

}  // namespace kelvora
