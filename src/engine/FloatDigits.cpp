/*
 * Tries ever longer decimal forms of a float and reads each back, taking the first that matches
 * the value, then the first that matches a neighbour, else seven digits.
 */
#include "engine/FloatDigits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kelvora {

std::string ReadableScientific(float value) {
    constexpr int kMaxDigits = 7;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::array<char, 32> buf{};
    const auto text = [&](int digits) {
        // The precision counts digits after the point, hence one less.
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                       std::chars_format::scientific, digits - 1);
        float back = 0;
        std::from_chars(buf.data(), res.ptr, back);
        return std::pair{std::string(buf.data(), res.ptr), back};
    };
    // Exact first, so that a whole count such as 9999999 is never rounded
    // to its neighbour 10000000.
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        if (auto [t, back] = text(digits); back == value) {
            return t;
        }
    }
    // 0.50000006 fails every exact try, but one digit gives 5e-01, its neighbour below.
    for (int digits = 1; digits < kMaxDigits; ++digits) {
        if (auto [t, back] = text(digits);
            back == std::nextafter(value, kInf) || back == std::nextafter(value, -kInf)) {
            return t;
        }
    }
    return text(kMaxDigits).first;
}

}  // namespace kelvora
