#pragma once

#include <cstdint>
#include <vector>

#include "fighters/Fighters.h"

namespace kelvora {

class Scene;

// Up to this many drop rolls are made one by one, as the fights would; a
// larger stock is paid by drawing its totals, a few milliseconds however
// large.
inline constexpr int64_t kOfflineRollsOneByOne = 100'000;

// The offline branch of the victory reward. The fight calls it first in
// AwardGeneration with its offline toggle, the group just beaten and the
// hero's live attack interval. It pays the stored offline fights when the
// toggle is on and at least one is stored, and returns true; the fight then
// gives no normal reward and runs no level-up for this victory. Otherwise it
// changes nothing and returns false.
bool TryOfflinePayout(Scene& scene, bool liXianToggle, const std::vector<MonsterPtr>& monsters,
                      float attackInterval);

}  // namespace kelvora
