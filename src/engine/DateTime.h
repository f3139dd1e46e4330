#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

// Calendar fields of a date-time, without any time zone.
struct CalendarFields {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t subTicks = 0;  // 100 ns ticks below the second
};

// A local or UTC date-time counted in 100 ns ticks from 0001-01-01 00:00:00
// (the proleptic Gregorian calendar, years 1 to 9999). The zero value is the
// "zero date" of a field that nothing set.
class DateTime {
  public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    static constexpr DateTime fromTicks(int64_t ticks) { return DateTime(ticks); }
    // Returns nothing for fields outside the calendar.
    static std::optional<DateTime> fromFields(const CalendarFields& f);
    // "YYYY-MM-DDTHH:MM:SS" (a space also separates date and time).
    static std::optional<DateTime> parse(std::string_view text);

    constexpr int64_t ticks() const { return ticks_; }
    CalendarFields fields() const;
    int year() const { return fields().year; }
    int month() const { return fields().month; }
    int day() const { return fields().day; }

    // Clamped to the representable range rather than wrapping.
    DateTime addDays(double days) const;
    DateTime addSeconds(double seconds) const;
    // (this - other) in seconds.
    double secondsSince(DateTime other) const;

    // "YYYY-MM-DDTHH:MM:SS"
    std::string toString() const;
    // "HH:mm:ss", as the combat log stamps its lines.
    std::string timeOfDay() const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

  private:
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

// True when both date-times lie on the same calendar day (Const.IsOneDay).
bool IsOneDay(DateTime t1, DateTime t2);

}  // namespace kelvora
