#include "SimTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace kelvora {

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
    host.setUtcOffsetRule([system](DateTime local) { return system->utcOffsetSeconds(local); });
    return system;
}

}  // namespace kelvora
