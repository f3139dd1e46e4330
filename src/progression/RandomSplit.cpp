#include "progression/RandomSplit.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kelvora {

std::vector<int64_t> RandomSplitAttributes(Random& random, int64_t totalPoints,
                                           int32_t numAttributes) {
    // The draw takes the total as int32; beyond it, or with fewer distinct
    // cut points than needed, the rejection loop would never end.
    if (numAttributes < 1 || totalPoints < numAttributes ||
        totalPoints > std::numeric_limits<int32_t>::max()) {
        throw std::invalid_argument("cannot split " + std::to_string(totalPoints) + " into " +
                                    std::to_string(numAttributes) + " positive parts");
    }
    const auto total = static_cast<int32_t>(totalPoints);
    std::vector<int32_t> cuts;
    while (cuts.size() < static_cast<size_t>(numAttributes - 1)) {
        const int32_t cut = random.rangeInt(1, total);
        if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end()) {
            cuts.push_back(cut);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<int64_t> parts;
    int32_t previous = 0;
    for (const int32_t cut : cuts) {
        parts.push_back(cut - previous);
        previous = cut;
    }
    parts.push_back(total - previous);
    return parts;
}

}  // namespace kelvora
