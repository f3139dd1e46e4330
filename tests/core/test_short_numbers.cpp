/*
 * Checks that ShortNumbers shortens large numbers inside any text to at most four leading digits
 * plus a unit, and leaves small numbers, dates and codes alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/Texts.h"

namespace kelvora {
namespace {

// Shortening starts at 10000, extra digits are cut and trailing zeros dropped: 123456 becomes
// 12.34万, 25000 becomes 2.5万. Beyond the largest unit the number itself grows, as in 10000亿亿.
TEST(ShortNumbers, LargeNumbersShortenAlikeAndTheRestStays) {
    struct Case {
        const char* text;
        const char* shortened;
    };
    const Case cases[] = {
        {"9999", "9999"},
        {"10000", "1万"},
        {"12345", "1.234万"},
        {"123456", "12.34万"},
        {"99999999", "9999万"},  // cut, never rounded up into the next unit
        {"100000000", "1亿"},
        {"1234567890123", "1.234万亿"},
        {"9223372036854775807", "922.3亿亿"},
        {"-54321", "-5.432万"},
        {"12345.67", "1.234万"},
        {"1.234568E+07", "1234万"},
        {"1E+20", "10000亿亿"},
        {"0.5", "0.5"},
        {"铜币:1500000 银币:20 经验:35000/120000", "铜币:150万 银币:20 经验:3.5万/12万"},
        {"伤害 -250000 暴击！", "伤害 -25万 暴击！"},
        {"50000 (25000)", "5万 (2.5万)"},
        {"第12层 Lv.451", "第12层 Lv.451"},
        {"2026-03-01 08:00:00", "2026-03-01 08:00:00"},
        // Codes and names keep their digits.
        {"KV123456789", "KV123456789"},
        {"a1234567b 888888x", "a1234567b 888888x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortNumbers(c.text), c.shortened) << c.text;
    }
}

}  // namespace
}  // namespace kelvora
