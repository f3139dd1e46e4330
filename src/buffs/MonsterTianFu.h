#pragma once

#include "buffs/BuffManager.h"
#include "fighters/Fighters.h"

namespace kelvora {

// Puts the attacking monster's talent debuffs on the hero, in talent order,
// one level each, with the monster object's (numbered) name as provider.
// Talents without a debuff (7004, 7005, 7010, …) do nothing.
void MonsterTianFu(BuffManager& buffs, const PlayerPtr& hero, const MonsterPtr& monster);

}  // namespace kelvora
