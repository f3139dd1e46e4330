#pragma once

#include <string>

#include "core/records/PlayerSaveData.h"
#include "core/save/SaveRequest.h"
#include "core/tables/Tables.h"
#include "engine/DateTime.h"
#include "engine/Random.h"

namespace kelvora {

class Scene;

// What every feature controller needs from the rest of the game, in one
// place, so a feature names no controller it does not own.
PlayerSaveData& GamePlayer(const Scene& scene);
const Tables& GameTables(const Scene& scene);
Random& GameRandom(const Scene& scene);
// The host's local clock.
DateTime GameNow(const Scene& scene);
// The local reading of the record's latest instant seen (never earlier than
// the last one seen, see SeenClock.h): the clock of the monthly card and
// the daily counters.
DateTime GameSeenNow(const Scene& scene);
// A floating tip on the panel that is shown.
void GameTip(Scene& scene, std::string text);
// The button click, when the scene has sound.
void GameClickSound(Scene& scene);

}  // namespace kelvora
