/*
 * Turns item numbers into the Chinese texts of the panels. CiTiaoText and CiTiaoExtText pick a
 * label by Id and hand the summed value to FormatFloatFixed, which rounds on a string of decimal
 * digits rather than in floating point. PinZhiText looks its text up in a fixed table. The
 * functions keep no state, and input they do not know gives a placeholder text instead of an
 * error.
 */
#include "items/ItemText.h"

#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "core/text/Texts.h"

namespace kelvora {

namespace {

// Counted from the first non-zero digit, so the leading zeros of a small fraction do not use any
// up.
constexpr int kSignificantDigits = 7;

// Adds one unit at the last position of a digit string; returns true on a
// carry out of the first digit.
bool incrementDigits(std::string& digits) {
    // "199" becomes "200" and returns false; "999" becomes "000" and returns true, and the caller
    // then puts a 1 in front.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return false;
        }
    }
    return true;
}

}  // namespace

std::string PinZhiText(float pinZhi) {
    static constexpr std::array<std::string_view, 8> kTexts = {
        "<color=#878787>破旧</color>", "<color=#FFFFFF>一般</color>", "<color=#85FF64>精良</color>",
        "<color=#64BCFF>稀有</color>", "<color=#BD64FF>史诗</color>", "<color=#FFE306>传说</color>",
        "<color=#9C8B3C>独特</color>", "<color=#FF2C00>神话</color>"};
    // Written as a negated range so that NaN, which fails both comparisons, also gets the unknown
    // text. 2.9 uses entry 2, -0.5 entry 0, and 8 is refused.
    if (!(pinZhi > -1.0F && pinZhi < static_cast<float>(kTexts.size()))) {
        return "未知品质";
    }
    return std::string(kTexts[static_cast<size_t>(std::trunc(pinZhi))]);
}

std::string FormatFloatFixed(float value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "∞" : "-∞";
    }
    // The sign is set aside and the digits are worked on as a magnitude, which makes rounding
    // symmetric around zero.
    const bool negative = std::signbit(value);
    // The exact decimal expansion of the float (every float has a finite one).
    const std::string exact = fmt::format("{:.160f}", std::fabs(static_cast<double>(value)));
    // The smallest float step, 2^-149, ends at the 149th decimal, so 160 places lose nothing.
    // "12.5" becomes the digits "125" with the point at 2, followed by zeros.
    const size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1);
    // Position of the decimal point inside `digits`; at least 1.
    auto pointPos = static_cast<long>(point);
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits = "0";
        pointPos = 1;
    } else {
        // Keep 7 significant digits, nearest with ties to even.
        const size_t keep = first + kSignificantDigits;
        if (keep < digits.size()) {
            const char next = digits[keep];
            const bool rest = digits.find_first_not_of('0', keep + 1) != std::string::npos;
            const bool odd = ((digits[keep - 1] - '0') % 2) != 0;
            std::string kept = digits.substr(0, keep);
            // On an exact tie the last kept digit decides: 12345675 and 12345685 both become
            // 12345680, the first by rounding up from 7, the second by staying at 8.
            if (next > '5' || (next == '5' && (rest || odd))) {
                if (incrementDigits(kept)) {
                    // The carry left only zeros behind, so the new leading 1 makes the number one
                    // digit longer and moves the point.
                    kept.insert(kept.begin(), '1');
                    ++pointPos;
                }
            }
            digits = std::move(kept);
        }
        // Refills whole-number places lost in the cut: 16777216 keeps "1677722" and reads
        // 16777220.
        while (static_cast<long>(digits.size()) < pointPos) {
            digits.push_back('0');
        }
    }
    // Then to the requested places, halves away from zero.
    const auto wanted = static_cast<size_t>(pointPos + decimals);
    if (wanted < digits.size()) {
        const bool up = digits[wanted] >= '5';
        digits.resize(wanted);
        // 9.96 at one decimal cuts to "99", carries to "00" and becomes "100" with the point at 2,
        // which reads 10.0.
        if (up && incrementDigits(digits)) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    // Pads missing places, so zero at two decimals reads 0.00.
    digits.resize(static_cast<size_t>(pointPos + decimals), '0');
    std::string intPart = digits.substr(0, static_cast<size_t>(pointPos));
    const size_t nonZero = intPart.find_first_not_of('0');
    intPart = nonZero == std::string::npos ? "0" : intPart.substr(nonZero);
    std::string out = intPart;
    if (decimals > 0) {
        out += '.';
        out += digits.substr(static_cast<size_t>(pointPos), static_cast<size_t>(decimals));
    }
    // A negative value that rounds to nothing loses its sign: -0.004 at two decimals is 0.00.
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

std::string FormatFloatGeneral(float value) {
    return FloatText(value);
}

// Ids 30001 to 30004 show whole numbers. 30005 to 30008 hold fractions and show percentages, so
// 0.125 reads 12.50%.
std::string CiTiaoText(const EquiEntry& e) {
    const float v = e.value + e.extValue;
    switch (e.Id) {
        case 30001:
            return "生命值+" + FormatFloatFixed(v, 0);
        case 30002:
            return "攻击力+" + FormatFloatFixed(v, 0);
        case 30003:
            return "物理防御+" + FormatFloatFixed(v, 0);
        case 30004:
            return "法术防御+" + FormatFloatFixed(v, 0);
        case 30005:
            return "闪避率+" + FormatFloatFixed(v * 100.0F, 2) + "%";
        case 30006:
            return "命中率+" + FormatFloatFixed(v * 100.0F, 2) + "%";
        case 30007:
            return "暴击率+" + FormatFloatFixed(v * 100.0F, 2) + "%";
        case 30008:
            return "暴击伤害+" + FormatFloatFixed(v * 100.0F, 2) + "%";
        default:
            return "未知词条";
    }
}

// Every known Id here is a percentage. The range differs from CiTiaoText: 30007 and 30008 are in
// both, 30001 to 30006 give the unknown text here, and 30009 to 30012 only have a label here.
std::string CiTiaoExtText(const EquiEntry& e) {
    const float v = e.value + e.extValue;
    std::string_view prefix;
    switch (e.Id) {
        case 30007:
            prefix = "暴击率+";
            break;
        case 30008:
            prefix = "暴击伤害+";
            break;
        case 30009:
            prefix = "力量+";
            break;
        case 30010:
            prefix = "智力+";
            break;
        case 30011:
            prefix = "敏捷+";
            break;
        case 30012:
            prefix = "体质+";
            break;
        default:
            return "未知词条";
    }
    return std::string(prefix) + FormatFloatFixed(v * 100.0F, 2) + "%";
}

}  // namespace kelvora
