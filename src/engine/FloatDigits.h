#pragma once

#include <string>

namespace kelvora {

// A finite, non-zero float as "d.ddde±XX": the shortest digits that read
// back as the float if at most seven do; otherwise the shortest that read
// back as one of its two neighbours, or seven. Float arithmetic's last-bit
// noise (0.50000006, 2.4999998) shows as a player reads it (0.5, 2.5).
std::string ReadableScientific(float value);

}  // namespace kelvora
