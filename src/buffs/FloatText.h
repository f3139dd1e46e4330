#pragma once

#include <string>

namespace kelvora {

// A float as the game's texts show it: the shortest decimal, at most seven
// digits, that reads back as the float or a neighbour, in plain notation unless the exponent is
// large (10000000 -> "1E+07") or small (0.00001 -> "1E-05"). 10, 0.5, 2.5, 30.
std::string DefaultFloatText(float value);

// A rate shown as a percentage: the rate's own shortest decimal with the
// point moved two places, so 0.3 shows "30" rather than the float product
// 0.3f * 100 = 30.000002.
std::string PercentFloatText(float rate);

}  // namespace kelvora
