#include "core/text/Texts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/FloatDigits.h"

namespace kelvora {

int64_t Trunc64(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or above it would overflow.
    constexpr float kLimit = 9223372036854775808.0F;
    if (value >= kLimit) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value < -kLimit) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

std::string FloatText(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "∞" : "-∞";
    }
    if (value == 0) {
        return "0";
    }
    const std::string sci = ReadableScientific(value);
    // sci is [-]d[.ddd]e±XX
    const size_t e = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (sci[i] != '.') {
            digits += sci[i];
        }
    }
    const int exponent = std::stoi(sci.substr(e + 1));
    std::string out = negative ? "-" : "";
    if (exponent >= 7 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += "." + digits.substr(1);
        }
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out;
    }
    if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        return out;
    }
    const auto whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
    } else {
        out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return out;
}

std::string WholeText(float value) {
    const double rounded = std::round(static_cast<double>(value));
    if (rounded == 0 || std::isnan(rounded)) {
        return "0";
    }
    return fmt::format("{:.0f}", rounded);
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Four digits of `value` (at least 10000) in its largest unit.
std::string shortForm(double value) {
    static constexpr std::pair<double, const char*> kUnits[] = {
        {1e16, "亿亿"}, {1e12, "万亿"}, {1e8, "亿"}, {1e4, "万"}};
    for (const auto& [size, unit] : kUnits) {
        if (value < size) {
            continue;
        }
        const double q = value / size;
        const int decimals = q < 10 ? 3 : q < 100 ? 2 : q < 1000 ? 1 : 0;
        const double scale = std::pow(10.0, decimals);
        // A hair over the cut so 1.2345 (held as 1.23449...) keeps its digits.
        const double cut = std::floor(q * scale * (1 + 1e-12)) / scale;
        std::string digits = fmt::format("{:.{}f}", cut, decimals);
        if (digits.find('.') != std::string::npos) {
            digits.erase(digits.find_last_not_of('0') + 1);
            if (digits.back() == '.') {
                digits.pop_back();
            }
        }
        return digits + unit;
    }
    return {};
}

}  // namespace

std::string ShortNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            out += text[i++];
            continue;
        }
        if (i > 0 && isLetter(text[i - 1])) {
            while (i < text.size() && (isDigit(text[i]) || isLetter(text[i]))) {
                out += text[i++];
            }
            continue;
        }
        // A number: digits, a fraction, an exponent ("1.5E+07").
        size_t end = i;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
        }
        if (end + 1 < text.size() && text[end] == '.' && isDigit(text[end + 1])) {
            for (++end; end < text.size() && isDigit(text[end]);) {
                ++end;
            }
        }
        if (end + 2 < text.size() && (text[end] == 'E' || text[end] == 'e') &&
            (text[end + 1] == '+' || text[end + 1] == '-') && isDigit(text[end + 2])) {
            for (end += 2; end < text.size() && isDigit(text[end]);) {
                ++end;
            }
        }
        const std::string_view number = text.substr(i, end - i);
        const bool glued = end < text.size() && isLetter(text[end]);
        const double value = glued ? 0 : std::strtod(std::string(number).c_str(), nullptr);
        if (value >= 1e4 && std::isfinite(value)) {
            out += shortForm(value);
        } else {
            out += number;
        }
        i = end;
    }
    return out;
}

size_t Utf16Length(const std::string& utf8) {
    return Utf16Length(utf8.data(), utf8.size());
}

size_t Utf16Length(const char* utf8, size_t bytes) {
    // It runs over every log line and name: eight bytes at a time, each
    // byte's top bits tested in place. A byte that is not a continuation
    // (10xxxxxx) adds a unit, a four-byte lead (11110xxx) a second for the
    // surrogate pair. The counts gather per byte lane (at most 2 a word) and
    // are summed once per 127 words, before a lane could pass 255.
    constexpr uint64_t kTop = 0x8080808080808080ULL;
    constexpr uint64_t kEvenLanes = 0x00FF00FF00FF00FFULL;
    constexpr size_t kWordsPerSum = 127;
    const auto lanesOf = [](uint64_t w) {
        const uint64_t shifted = w << 1;
        return (((~w | shifted) & kTop) >> 7) + ((w & shifted & (w << 2) & (w << 3) & kTop) >> 7);
    };
    const auto sumOf = [](uint64_t lanes) {
        lanes = (lanes & kEvenLanes) + ((lanes >> 8) & kEvenLanes);
        return static_cast<size_t>((lanes * 0x0001000100010001ULL) >> 48);
    };
    size_t units = 0;
    if (bytes < 8) {
        for (size_t i = 0; i < bytes; ++i) {
            const auto byte = static_cast<unsigned char>(utf8[i]);
            units += static_cast<size_t>((byte & 0xC0U) != 0x80U);
            units += static_cast<size_t>(byte >= 0xF0U);
        }
        return units;
    }
    if (bytes <= 16) {
        // Names: two words, the second ending at the end with the bytes the
        // first counted shifted out.
        uint64_t first = 0;
        uint64_t last = 0;
        std::memcpy(&first, utf8, sizeof first);
        std::memcpy(&last, utf8 + bytes - 8, sizeof last);
        const size_t counted = 16 - bytes;
        if constexpr (std::endian::native == std::endian::little) {
            last = counted == 8 ? 0 : last >> (counted * 8);
        } else {
            last = counted == 8 ? 0 : last << (counted * 8);
        }
        return sumOf(lanesOf(first) + lanesOf(last)) - counted;
    }
    size_t i = 0;
    while (i + 8 <= bytes) {
        const size_t end = std::min(bytes, i + 8 * kWordsPerSum);
        uint64_t lanes = 0;
        for (; i + 8 <= end; i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, utf8 + i, sizeof w);
            lanes += lanesOf(w);
        }
        units += sumOf(lanes);
    }
    // The last bytes: the word ending at the end, its bytes already counted
    // shifted out; each zero byte shifted in counts one unit, taken off
    // again.
    const size_t counted = 8 - (bytes - i);
    if (counted < 8) {
        uint64_t w = 0;
        std::memcpy(&w, utf8 + bytes - 8, sizeof w);
        if constexpr (std::endian::native == std::endian::little) {
            w >>= counted * 8;
        } else {
            w <<= counted * 8;
        }
        units += sumOf(lanesOf(w)) - counted;
    }
    return units;
}

}  // namespace kelvora
