/*
 * Turns floats into display text by taking the scientific form from ReadableScientific, splitting
 * it into digits and an exponent, and laying the digits out again in plain or E notation. Both
 * public functions run the same formatter and differ only in a shift added to the exponent. The
 * value itself is never multiplied, so the percent form picks up no rounding error.
 */
#include "buffs/FloatText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/FloatDigits.h"

namespace kelvora {

namespace {

// Below this many digits, values stay in plain notation up to this scale.
constexpr int kPlainDigits = 7;

std::string formatFloat(float value, int shift) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The sign bit is read rather than value < 0, since -0 compares equal to 0 and has to come out
    // as "-0".
    const bool negative = std::signbit(value);
    if (value == 0) {
        return negative ? "-0" : "0";
    }
    const std::string readable = ReadableScientific(std::fabs(value));
    const std::string_view text(readable);
    // "d.ddde±XX": collect the significant digits and the decimal exponent.
    const size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    // atoi needs a terminated string, hence the copy. For 0.3 with shift 2 the exponent is -1 + 2
    // = 1, so scale is 2 and the result is "30".
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + shift;
    // Digits sit before the point.
    const int scale = exponent + 1;
    const int maxDigits = std::max(static_cast<int>(digits.size()), kPlainDigits);
    // 1000000 has scale 7 and stays plain; 0.0001 has scale -3 and stays plain too.
    const bool scientific = scale > maxDigits || scale < -3;

    std::string out = negative ? "-" : "";
    int point = scientific ? 1 : scale;
    size_t next = 0;
    if (point > 0) {
        for (; point > 0; --point) {
            out.push_back(next < digits.size() ? digits[next++] : '0');
        }
    } else {
        out.push_back('0');
    }
    // 0.05 has the digit 5 and scale -1: "0", the point, one zero, then the 5. A whole number has
    // used up its digits and gets no point.
    if (next < digits.size() || point < 0) {
        out.push_back('.');
        for (; point < 0; ++point) {
            out.push_back('0');
        }
        out.append(digits, next);
    }
    if (scientific) {
        const int shown = scale - 1;
        out.push_back('E');
        out.push_back(shown < 0 ? '-' : '+');
        const std::string magnitude = std::to_string(std::abs(shown));
        if (magnitude.size() < 2) {
            out.push_back('0');
        }
        out += magnitude;
    }
    return out;
}

}  // namespace

std::string DefaultFloatText(float value) {
    return formatFloat(value, 0);
}

std::string PercentFloatText(float rate) {
    return formatFloat(rate, 2);
}

}  // namespace kelvora
