#pragma once

#include <cstdint>
#include <functional>

#include "engine/DateTime.h"

namespace kelvora {

class Scene;

// Turns a local date-time of this device into UTC, so that spans between two
// saved local instants measure real time across a daylight-saving change.
// The scene may provide one (scene.provide<const LocalTimeZone>); without it
// the host's current offset is used for every instant.
class LocalTimeZone {
  public:
    virtual ~LocalTimeZone() = default;
    // Local time minus UTC, in seconds, at that local instant.
    virtual int64_t utcOffsetSeconds(DateTime local) const = 0;
    DateTime toUtc(DateTime local) const {
        return local.addSeconds(-static_cast<double>(utcOffsetSeconds(local)));
    }
};

// The device's zone as the C library knows it (TZ, /etc/localtime).
class SystemTimeZone final : public LocalTimeZone {
  public:
    int64_t utcOffsetSeconds(DateTime local) const override;
};

// A zone given as a rule, for the simulator and tests.
class RuleTimeZone final : public LocalTimeZone {
  public:
    explicit RuleTimeZone(std::function<int64_t(DateTime)> rule) : rule_(std::move(rule)) {}
    int64_t utcOffsetSeconds(DateTime local) const override { return rule_(local); }

  private:
    std::function<int64_t(DateTime)> rule_;
};

// Real seconds from local instant `from` to local instant `to` (negative when
// `to` is earlier), each converted to UTC by the scene's zone.
double RealSecondsBetween(const Scene& scene, DateTime from, DateTime to);

}  // namespace kelvora
