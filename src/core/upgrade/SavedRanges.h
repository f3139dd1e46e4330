#pragma once

#include <string>
#include <vector>

#include "core/records/PlayerSaveData.h"

namespace kelvora {

// The places a hero can stand on, and the highest cleared daily dungeon
// difficulty kept: one above it can be chosen, and its boss scaling (the
// cube of the difficulty) must still fit an int32.
struct SavedRanges {
    static constexpr int32_t kMaxMap = 10;
    static constexpr int32_t kMaxArea = 50;
    static constexpr int32_t kMaxNanDu = 8;
    static constexpr int32_t kMaxFuBenNanDu = 1289;
};

// Pulls a loaded record's place and cleared dungeon difficulties back into
// their ranges; the rest of the record is kept. One line per field changed,
// for the log.
std::vector<std::string> ClampSavedRanges(PlayerSaveData& player);

}  // namespace kelvora
