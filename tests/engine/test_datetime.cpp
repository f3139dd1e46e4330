/*
 * Pins down the calendar arithmetic of DateTime and the contracts of the two random sources. Dates
 * are parsed from text, changed or compared, and read back as text or ticks, with the ends of the
 * range among the cases. The seeded generator is checked for repeatable draws within bounds, the
 * scripted one for replaying its queue and throwing on a draw it does not hold.
 */
#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/Random.h"

namespace kelvora {
namespace {

// A mistyped date throws from value() instead of letting a test run on a wrong time.
DateTime at(const char* text) {
    return DateTime::parse(text).value();
}

TEST(DateTime, CalendarFieldsRoundTripAcrossTheWholeRange) {
    for (const char* text : {"0001-01-01T00:00:00", "1970-01-01T00:00:00", "2000-02-29T23:59:59",
                             "2026-12-23T05:13:10", "9999-12-31T23:59:59"}) {
        EXPECT_EQ(at(text).toString(), text);
    }
    EXPECT_EQ(at("0001-01-01T00:00:00").ticks(), 0);
    // .NET-compatible tick count for the Unix epoch.
    EXPECT_EQ(at("1970-01-01T00:00:00").ticks(), 621'355'968'000'000'000);
}

TEST(DateTime, RejectsDatesOutsideTheCalendar) {
    for (const char* text : {"2023-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01T24:00:00",
                             "0000-01-01T00:00:00", "2026-1-01T00:00:00", "garbage"}) {
        EXPECT_FALSE(DateTime::parse(text).has_value()) << text;
    }
}

TEST(DateTime, SecondsAndDaysKeepEveryTickFarFromTheEpoch) {
    const DateTime t = at("9000-06-15T12:00:00");
    // One tick is 100 ns. Tick counts in year 9000 are far above 2^53, so going through a double
    // total would lose this step.
    const DateTime later = t.addSeconds(0.0000001);
    EXPECT_EQ(later.ticks() - t.ticks(), 1);
    EXPECT_DOUBLE_EQ(t.addDays(2).secondsSince(t), 172'800.0);
    // Results beyond either end of the range are held at the last or first tick; they do not wrap.
    EXPECT_EQ(at("9999-12-31T23:59:59").addDays(10).ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(at("0001-01-01T00:00:01").addSeconds(-100).ticks(), 0);
}

TEST(DateTime, IsOneDayComparesTheCalendarDayOnly) {
    EXPECT_TRUE(IsOneDay(at("2026-03-05T00:00:00"), at("2026-03-05T23:59:59")));
    EXPECT_FALSE(IsOneDay(at("2026-03-04T23:59:00"), at("2026-03-05T00:01:00")));
    EXPECT_FALSE(IsOneDay(at("2026-03-05T10:00:00"), at("2026-04-05T10:00:00")));
    EXPECT_FALSE(IsOneDay(at("2025-03-05T10:00:00"), at("2026-03-05T10:00:00")));
    EXPECT_EQ(at("2026-03-05T08:07:06").timeOfDay(), "08:07:06");
}

// The fraction is dropped, not rounded, so the last tick of a day still reads 23:59:59 and never
// 24:00:00.
TEST(DateTime, TimeOfDayIsTheLocalClockTruncatedToTheSecond) {
    const std::pair<DateTime, const char*> cases[] = {
        {at("2026-03-05T00:00:00"), "00:00:00"},
        {at("2026-03-05T23:59:59").addSeconds(0.9999999), "23:59:59"},
        {at("2026-03-05T12:34:56"), "12:34:56"},
        {at("0001-01-01T00:00:00"), "00:00:00"},
        {DateTime::fromTicks(DateTime::kMaxTicks), "23:59:59"},
    };
    for (const auto& [t, text] : cases) {
        EXPECT_EQ(t.timeOfDay(), text) << t.ticks();
    }
}

TEST(Pcg32Random, SameSeedSameDrawsAndRangesHold) {
    Pcg32Random a(42);
    Pcg32Random b(42);
    // Both generators make the same calls in the same order, which keeps them in step. Float draws
    // may reach the upper bound, while integer draws stay below it.
    for (int i = 0; i < 1000; ++i) {
        const float fa = a.rangeFloat(-1.5F, 2.5F);
        ASSERT_EQ(fa, b.rangeFloat(-1.5F, 2.5F));
        ASSERT_GE(fa, -1.5F);
        ASSERT_LE(fa, 2.5F);
        const int ia = a.rangeInt(3, 7);
        ASSERT_EQ(ia, b.rangeInt(3, 7));
        ASSERT_GE(ia, 3);
        ASSERT_LT(ia, 7);
    }
    EXPECT_EQ(a.rangeInt(5, 5), 5);
    EXPECT_EQ(a.rangeFloat(2.0F, 2.0F), 2.0F);
}

TEST(ScriptedRandom, ReplaysExactDrawsAndRefusesUnscriptedOnes) {
    ScriptedRandom r;
    r.thenFloat(0.2F).thenInt(3);
    EXPECT_EQ(r.rangeFloat(0, 1), 0.2F);
    EXPECT_EQ(r.rangeInt(0, 10), 3);
    EXPECT_THROW(r.rangeFloat(0, 1), std::logic_error);
    // An integer is queued but a float is asked for, so the kind of draw must match too.
    r.thenInt(1);
    EXPECT_THROW(r.rangeFloat(0, 1), std::logic_error);
}

}  // namespace
}  // namespace kelvora
