#pragma once

#include <string>

#include "core/records/Items.h"

namespace kelvora {

// Quality name as rich text; the quality is truncated toward zero first.
std::string PinZhiText(float pinZhi);

// Texts of a fixed attribute and of an affix, from value + extValue.
std::string CiTiaoText(const EquiEntry& e);
std::string CiTiaoExtText(const EquiEntry& e);

// A float the way the game's "#0", "#0.0", "#0.00" formats show it: the value
// is first cut to 7 significant digits, then rounded to `decimals` places
// with halves away from zero.
std::string FormatFloatFixed(float value, int decimals);
// A float in its shortest general form (200 shows as 200, 2.5 as 2.5,
// 1E+07 from ten million up).
std::string FormatFloatGeneral(float value);

}  // namespace kelvora
