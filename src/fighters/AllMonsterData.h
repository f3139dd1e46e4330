#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/records/Collections.h"
#include "core/tables/Tables.h"
#include "engine/Controller.h"

namespace kelvora {

// Monster ids with their pick weights, in monster-table order.
using MonsterWeights = std::vector<std::pair<int32_t, float>>;

// Generates the live monsters of the main-line fight from the monster table:
// map 1 through its per-floor pick and bonus tables, the other maps through
// id ranges and the floor each row names. A place without a fitting row
// yields an unbeatable fallback monster.
class AllMonsterData : public Controller {
  public:
    using Controller::Controller;

    // Never fails; may return the fallback monster.
    MonsterData GetMonster(int map, int area, int nanDu);
    // The key of the first entry whose running weight reaches a uniform draw
    // in [0, 1]; -1 when the weights run out first.
    int32_t GenerateMonster(const MonsterWeights& kv);
    // Fills m1 from the table row m2, scaled by floor, map and difficulty.
    MonsterData& CopyData(MonsterData& m1, const MonsterData& m2, float area, float map,
                          float NanDu);

    // The candidates of a floor of map 2 … 10 with their weights.
    static MonsterWeights Candidates(const Tables& tables, int map, int area);
    // The fallback monster's attributes, written into m.
    static void SetUnknown(MonsterData& m);

  private:
    MonsterData Fallback();
};

}  // namespace kelvora
