#pragma once

#include <memory>
#include <string>

#include "engine/LocalTimeZone.h"
#include "engine/ManualHost.h"

namespace kelvora {

// The zone of --time-zone, else of TZ: the host's UTC clock and the scene's
// spans between saved local times follow its rules, as on a device. None
// when neither names one: every span is the plain local difference.
std::shared_ptr<const LocalTimeZone> UseTimeZone(const std::string& zone, ManualHost& host);

}  // namespace kelvora
