/*
 * Finds the UTC offset at a local instant through mktime, and measures real time between two local
 * instants by converting both.
 */
#include "engine/LocalTimeZone.h"

#include <ctime>

#include "engine/Scene.h"

namespace kelvora {

int64_t SystemTimeZone::utcOffsetSeconds(DateTime local) const {
    const CalendarFields f = local.fields();
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A negative value lets mktime decide whether daylight saving applies.
    tm.tm_isdst = -1;
    const std::time_t utc = std::mktime(&tm);
    if (utc == static_cast<std::time_t>(-1)) {
        return 0;
    }
    return tm.tm_gmtoff;
}

double RealSecondsBetween(const Scene& scene, DateTime from, DateTime to) {
    if (const LocalTimeZone* zone = scene.find<const LocalTimeZone>()) {
        // If the offset grows from 3600 to 7200, 01:00 to 05:00 is three hours.
        return zone->toUtc(to).secondsSince(zone->toUtc(from));
    }
    // One offset for both instants: the plain local difference.
    return to.secondsSince(from);
}

}  // namespace kelvora
