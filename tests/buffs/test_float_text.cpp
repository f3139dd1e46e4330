/*
 * Checks how floats become text in three forms: the default one, the one for labels and the
 * percentage. Tables pair each value with its exact text, and nextafter supplies the float one
 * step away from a round number, so any last-bit noise that reaches the text fails a row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "buffs/FloatText.h"
#include "core/text/Texts.h"

namespace kelvora {
namespace {

TEST(FloatText, DefaultFormIsTheShortestOfAtMostSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The form switches at both ends of the range: 1234567 has seven digits and stays plain, while
    // 12345678 has eight and is rounded to 1.234568E+07; 0.0001 stays plain, 0.00001 becomes
    // 1E-05.
    const Case cases[] = {
        {10, "10"},
        {0.5F, "0.5"},
        {2.5F, "2.5"},
        {-3.25F, "-3.25"},
        {0, "0"},
        {1.0F / 3.0F, "0.3333333"},
        {1234567, "1234567"},
        {9999999, "9999999"},  // exact wins over a shorter neighbour
        {12345678, "1.234568E+07"},
        {10000000, "1E+07"},
        {123456789.0F, "1.234568E+08"},
        // Last-bit noise of float arithmetic (0.005 × 100 and the like).
        {std::nextafter(0.5F, 1.0F), "0.5"},
        {std::nextafter(2.5F, 0.0F), "2.5"},
        {std::nextafter(-0.3F, 0.0F), "-0.3"},
        {1.0000001F, "1"},
        {1e20F, "1E+20"},
        {0.0001F, "0.0001"},
        {0.00001F, "1E-05"},
        {1.5e-7F, "1.5E-07"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultFloatText(c.value), c.text) << c.text;
    }
}

TEST(FloatText, LabelsAndLogShowTheSameDigits) {
    const std::pair<float, const char*> cases[] = {
        {std::nextafter(0.5F, 1.0F), "0.5"},
        {std::nextafter(2.5F, 0.0F), "2.5"},
        {1.0F / 3.0F, "0.3333333"},
        {9999999, "9999999"},
        {0.1F + 0.2F, "0.3"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FloatText(value), text);
    }
}

TEST(FloatText, RatesShowAsTheirOwnPercentage) {
    // The float product 0.3f * 100 is 30.000002; the text must say 30.
    EXPECT_EQ(PercentFloatText(0.3F), "30");
    EXPECT_EQ(PercentFloatText(0.2F), "20");
    EXPECT_EQ(PercentFloatText(0.05F), "5");
    // 0.125 is exact in binary, so this half percent is real and must survive the rounding.
    EXPECT_EQ(PercentFloatText(0.125F), "12.5");
    EXPECT_EQ(PercentFloatText(1.5F), "150");
    EXPECT_EQ(PercentFloatText(0), "0");
}

}  // namespace
}  // namespace kelvora
