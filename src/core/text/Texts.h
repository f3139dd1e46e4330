#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

// Numbers in the combat log and fight labels: truncated toward zero. NaN
// gives 0 and values beyond the 64-bit range stop at its ends.
int64_t Trunc64(float value);

// A float's default text: the shortest digits, at most seven, that read back
// as the float or a neighbour (ReadableScientific), in exponent form
// ("1E+07") from 10^7 up and below 10^-5.
std::string FloatText(float value);

// "{0:#0}": rounded to a whole number, halves away from zero.
std::string WholeText(float value);

// The short form of every number of 10000 and more in a text, in units of
// 万, 亿, 万亿 and 亿亿 with at most four digits, cut toward zero so a
// count never reads as more than it is ("123456" gives "12.34万", "1E+08"
// gives "1亿"). Numbers glued to letters (codes, names) stay as written.
std::string ShortNumbers(std::string_view text);

// Length as the labels count it: UTF-16 code units of UTF-8 text.
size_t Utf16Length(const std::string& utf8);
size_t Utf16Length(const char* utf8, size_t bytes);

}  // namespace kelvora
