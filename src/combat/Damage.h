#pragma once

#include "core/records/Collections.h"
#include "core/records/PlayerData.h"
#include "engine/Random.h"

namespace kelvora {

// Damage of one hit, unrounded. Whether the hit missed or is critical is
// decided by the caller; these only turn attributes into an amount.

// Share of a monster's damage that a defence value takes away: rises from 0
// toward 0.71, with jumps at the lower band bounds.
float DefenceReduction(float x);

// The hero hitting a monster; the monster's defences play no part.
float PlayerDmg(Random& random, bool isCrit, const PlayerData& player, const MonsterData& monster);

// A monster hitting the hero: type 0 is reduced by physical defence, type 1
// by magic defence, type 3 takes a share of the hero's current HP and
// executes a hero at or below that share; other types deal about 1.
float MonsterDmg(Random& random, bool isCrit, const PlayerData& player, const MonsterData& monster);

}  // namespace kelvora
