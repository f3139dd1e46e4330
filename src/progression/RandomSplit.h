#pragma once

#include <cstdint>
#include <vector>

#include "engine/Random.h"

namespace kelvora {

// Splits totalPoints into numAttributes positive whole parts: numAttributes − 1
// distinct cut points drawn in [1, total − 1] (a repeat is drawn again),
// sorted; the parts are the gaps between them and the ends. Throws
// std::invalid_argument when total is too small for that many positive parts.
std::vector<int64_t> RandomSplitAttributes(Random& random, int64_t totalPoints,
                                           int32_t numAttributes);

}  // namespace kelvora
