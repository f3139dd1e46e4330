#pragma once

#include <memory>
#include <string>

#include "engine/LocalTimeZone.h"
#include "engine/ManualHost.h"

namespace kelvora {

// The zone of --time-zone, else of TZ: the host's UTC clock and the scene's
// spans between saved local times follow its rules, as on a device. None
// when neither names one: every span is the plain local difference.
// A zone the C library knows: a name in the zone database
// (/usr/share/zoneinfo) or a rule such as "CET-1CEST,M3.5.0,M10.5.0/3".
bool KnownTimeZone(const std::string& zone);

std::shared_ptr<const LocalTimeZone> UseTimeZone(const std::string& zone, ManualHost& host);

}  // namespace kelvora
