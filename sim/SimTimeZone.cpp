/*
 * Checks a zone name, and separately puts a zone into effect through the TZ environment variable,
 * so that the host and the caller take offsets from one shared object. UseTimeZone does not check
 * the name itself.
 */
#include "SimTimeZone.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace kelvora {

bool KnownTimeZone(const std::string& zone) {
    std::string name = zone.starts_with(':') ? zone.substr(1) : zone;
    if (name.empty()) {
        return false;
    }
    // A rule: a name of three letters or more (or <+09>), then an offset.
    size_t i = 0;
    if (name.front() == '<') {
        i = name.find('>');
        i = i == std::string::npos ? 0 : i + 1;
    } else {
        while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])) != 0) {
            ++i;
        }
        // With fewer than three letters i goes back to 0, which skips both rule tests and leaves
        // the file lookup to decide. "CET-1" gives 3, steps over the minus and finds a digit.
        i = i >= 3 ? i : 0;
    }
    if (i > 0 && i < name.size() && (name[i] == '+' || name[i] == '-')) {
        ++i;
    }
    if (i > 0 && i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0) {
        return true;
    }
    // An absolute name would replace the directory in the join below, and ".." could climb out of
    // it.
    if (name.find("..") != std::string::npos || name.front() == '/') {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path("/usr/share/zoneinfo") / name,
                                            ec);
}

std::shared_ptr<const LocalTimeZone> UseTimeZone(const std::string& zone, ManualHost& host) {
    if (!zone.empty()) {
        // The C library reads the zone from TZ; set once, before any thread.
        ::setenv("TZ", zone.c_str(), 1);
    }
    const char* tz = std::getenv("TZ");
    if (tz == nullptr || *tz == 0) {
        return nullptr;
    }
    ::tzset();
    auto system = std::make_shared<const SystemTimeZone>();
    // The lambda shares ownership, so the rule stays valid after the caller drops the returned
    // pointer.
    host.setUtcOffsetRule([system](DateTime local) { return system->utcOffsetSeconds(local); });
    return system;
}

}  // namespace kelvora
