/*
 * Turns duration and schedule text into seconds. parseSchedule splits at the first slash and gives
 * both halves to parseDuration, which adds up number-and-unit parts and throws LabError unless the
 * total is finite and above zero.
 */
#include "lab/Schedule.h"

#include <charconv>
#include <cmath>

#include "lab/LabPlayer.h"

namespace kelvora::lab {

double parseDuration(const std::string& text, const std::string& what) {
    const auto bad = [&] {
        return LabError(what + " \"" + text +
                        "\" is not a duration such as 90s, 30m, 1.5h, 11h40m or 2d greater than "
                        "zero");
    };
    // One or more parts of a number and a unit, added up: "11h40m".
    double total = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    if (at == end) {
        throw bad();
    }
    while (at < end) {
        double value = 0;
        const auto [ptr, ec] = std::from_chars(at, end, value);
        // A number with no unit, such as "90", ends at ptr == end and is refused. from_chars also
        // reads "inf" and "nan", hence isfinite.
        if (ec != std::errc() || ptr == end || !std::isfinite(value) || value < 0) {
            throw bad();
        }
        double unit = 0;
        switch (*ptr) {
            case 's':
                unit = 1;
                break;
            case 'm':
                unit = 60;
                break;
            case 'h':
                unit = 3600;
                break;
            case 'd':
                unit = 86400;
                break;
            default:
                throw bad();
        }
        // "11h40m" adds 11 * 3600 and 40 * 60 to give 42000.
        total += value * unit;
        at = ptr + 1;
    }
    // "0s" passes the check on its part and is refused here, as is a sum that overflows to
    // infinity.
    if (!(total > 0) || !std::isfinite(total)) {
        throw bad();
    }
    return total;
}

Schedule parseSchedule(const std::string& text) {
    Schedule s;
    s.text = text;
    // Both times stay 0, and offlineSeconds 0 means always online.
    if (text == "always") {
        return s;
    }
    const size_t slash = text.find('/');
    if (slash == std::string::npos) {
        throw LabError("schedule \"" + text +
                       "\" is not ONLINE/OFFLINE (such as 1h/4h) or \"always\"");
    }
    s.onlineSeconds = parseDuration(text.substr(0, slash), "online time");
    s.offlineSeconds = parseDuration(text.substr(slash + 1), "offline time");
    return s;
}

}  // namespace kelvora::lab
