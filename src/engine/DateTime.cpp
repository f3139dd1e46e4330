/*
 * Converts between a tick count and calendar fields, and does date arithmetic on the ticks.
 * fromFields checks the fields and packs them through daysFromCivil; fields unpacks them through
 * civilFromDays, its inverse, so both must share the same day 0. parse and toString build on those
 * two, while additions go through addClamped to stay in range.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace kelvora {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's
// days-from-civil, shifted to our epoch).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls last. 0001-01-01 thus becomes year 0, day 306, and 306 - 719468 + 719162 gives 0.
    y -= m <= 2;
    // An era is 400 years. Division truncates toward zero, so a negative year is shifted first to
    // round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr int64_t kDaysTo0001 = 719'162;  // 1970-01-01 minus 0001-01-01
    return era * 146'097 + static_cast<int64_t>(doe) - 719'468 + kDaysTo0001;
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    constexpr int64_t kDaysTo0001 = 719'162;
    const int64_t z = days - kDaysTo0001 + 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    // Takes out the leap days so that dividing by 365 gives the year: one per 1460 days, less the
    // century years that have none. The last term keeps the era's final day in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146'096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Months counted from March go back to 1 to 12: mp 0 is March and mp 10 is January, which
    // belongs to the next calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Adds in integers so far-away dates keep every tick.
int64_t addClamped(int64_t ticks, double deltaTicks) {
    constexpr auto kMax = static_cast<double>(DateTime::kMaxTicks);
    if (std::isnan(deltaTicks)) {
        return ticks;
    }
    if (deltaTicks >= kMax) {
        return DateTime::kMaxTicks;
    }
    if (deltaTicks <= -kMax) {
        return 0;
    }
    // With ticks in range, both terms are below about 3.2e18 in size, so the sum fits int64_t
    // before the clamp.
    const int64_t sum = ticks + static_cast<int64_t>(deltaTicks);
    return std::clamp<int64_t>(sum, 0, DateTime::kMaxTicks);
}

}  // namespace

std::optional<DateTime> DateTime::fromFields(const CalendarFields& f) {
    // The month is tested before daysInMonth uses it as a table index. February 29 passes only in
    // a leap year.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > daysInMonth(f.year, f.month) || f.hour < 0 || f.hour > 23 || f.minute < 0 ||
        f.minute > 59 || f.second < 0 || f.second > 59 || f.subTicks < 0 ||
        f.subTicks >= kTicksPerSecond) {
        return std::nullopt;
    }
    const int64_t days =
        daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day));
    const int64_t seconds = int64_t{f.hour} * 3600 + int64_t{f.minute} * 60 + f.second;
    return DateTime(days * kTicksPerDay + seconds * kTicksPerSecond + f.subTicks);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    auto number = [&](size_t pos, size_t len, int& out) {
        const char* first = text.data() + pos;
        const char* last = first + len;
        auto [ptr, ec] = std::from_chars(first, last, out);
        // A field counts only if the number fills it, so "1x" fails. Ranges are left to
        // fromFields.
        return ec == std::errc() && ptr == last;
    };
    CalendarFields f;
    if (!number(0, 4, f.year) || !number(5, 2, f.month) || !number(8, 2, f.day) ||
        !number(11, 2, f.hour) || !number(14, 2, f.minute) || !number(17, 2, f.second)) {
        return std::nullopt;
    }
    return fromFields(f);
}

CalendarFields DateTime::fields() const {
    CalendarFields f;
    const int64_t days = ticks_ / kTicksPerDay;
    int64_t rest = ticks_ % kTicksPerDay;
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    f.minute = static_cast<int>(rest / (60 * kTicksPerSecond));
    rest %= 60 * kTicksPerSecond;
    f.second = static_cast<int>(rest / kTicksPerSecond);
    f.subTicks = rest % kTicksPerSecond;
    return f;
}

DateTime DateTime::addDays(double days) const {
    return addSeconds(days * 86'400.0);
}

DateTime DateTime::addSeconds(double seconds) const {
    // Rounds to the nearest tick, as the later cast to an integer would cut off a product that
    // lands just below one.
    return DateTime(addClamped(ticks_, std::round(seconds * static_cast<double>(kTicksPerSecond))));
}

double DateTime::secondsSince(DateTime other) const {
    // Subtracts as integers first: present-day tick counts are too large for a double to hold each
    // one exactly.
    return static_cast<double>(ticks_ - other.ticks_) / static_cast<double>(kTicksPerSecond);
}

std::string DateTime::toString() const {
    const CalendarFields f = fields();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", f.year, f.month, f.day, f.hour,
                       f.minute, f.second);
}

std::string DateTime::timeOfDay() const {
    // Every combat-log line starts with it: digits by hand, no format parse.
    const auto second = static_cast<int>(ticks_ % kTicksPerDay / kTicksPerSecond);
    const int parts[] = {second / 3600, second / 60 % 60, second % 60};
    std::string text = "00:00:00";
    for (size_t i = 0; i < 3; ++i) {
        // 45296 seconds split into 12, 34 and 56; each pair starts 3 characters after the last,
        // leaving the colons in place.
        text[i * 3] = static_cast<char>('0' + parts[i] / 10);
        text[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
    }
    return text;
}

bool IsOneDay(DateTime t1, DateTime t2) {
    // Compares dates, not distance: 23:59:59 and the midnight one second later are different days.
    const CalendarFields a = t1.fields();
    const CalendarFields b = t2.fields();
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace kelvora
