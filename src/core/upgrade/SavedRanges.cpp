/*
 * Forces five numbers of a loaded save into the limits of SavedRanges and reports what changed.
 * Clamp edits each field in place, so the record is already corrected when the list of messages
 * comes back. An empty list means that nothing was out of range.
 */
#include "core/upgrade/SavedRanges.h"

#include <algorithm>

#include <fmt/format.h>

namespace kelvora {
namespace {

void Clamp(std::vector<std::string>& changes, const char* name, int32_t& value, int32_t low,
           int32_t high) {
    const int32_t clamped = std::clamp(value, low, high);
    if (clamped != value) {
        // Built before the write so that it can show the old value: a curMap of 12 is reported as
        // 12 and set to 10.
        changes.push_back(fmt::format("Saved {} {} out of range {}..{}, set to {}", name, value,
                                      low, high, clamped));
        value = clamped;
    }
}

}  // namespace

std::vector<std::string> ClampSavedRanges(PlayerSaveData& player) {
    std::vector<std::string> changes;
    DiTuData& place = player.diTuData;
    Clamp(changes, "curMap", place.curMap, 1, SavedRanges::kMaxMap);
    Clamp(changes, "curArea", place.curArea, 1, SavedRanges::kMaxArea);
    Clamp(changes, "curNanDu", place.curNanDu, 1, SavedRanges::kMaxNanDu);
    FuBenData& fuBen = player.playerFuBenData;
    // Zero is valid here, unlike the place fields above. The next difficulty after the cap still
    // fits: 1290 cubed is 2,146,689,000, below the int32 limit of 2,147,483,647, while 1291 cubed
    // is above it.
    Clamp(changes, "yinBiFuBenMaxNanDu", fuBen.yinBiFuBenMaxNanDu, 0, SavedRanges::kMaxFuBenNanDu);
    Clamp(changes, "shenQiFuBenMaxNanDu", fuBen.shenQiFuBenMaxNanDu, 0,
          SavedRanges::kMaxFuBenNanDu);
    return changes;
}

}  // namespace kelvora
