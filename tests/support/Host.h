#pragma once

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/ManualHost.h"
#include "engine/Random.h"

namespace kelvora::testing {

inline DateTime At(const char* text) {
    return DateTime::parse(text).value();
}

inline const DateTime kStart = At("2026-01-01T08:00:00");

// Scripted draws that also note the range each draw asked for, so a test
// sees both the band (±10 % and the like) and the value picked from it.
class RecordingRandom final : public Random {
  public:
    float rangeFloat(float a, float b) override {
        ranges.emplace_back(a, b);
        return script.rangeFloat(a, b);
    }
    int32_t rangeInt(int32_t a, int32_t b) override {
        intRanges.emplace_back(a, b);
        return script.rangeInt(a, b);
    }
    RecordingRandom& then(float value) {
        script.thenFloat(value);
        return *this;
    }

    ScriptedRandom script;
    std::vector<std::pair<float, float>> ranges;
    std::vector<std::pair<int32_t, int32_t>> intRanges;
};

// A host whose clock moves only when told and whose draws are scripted.
struct ScriptedHost {
    explicit ScriptedHost(DateTime now, std::filesystem::path dataDir = "/tmp")
        : random(new RecordingRandom()),
          host(std::move(dataDir), std::unique_ptr<Random>(random), now) {}

    RecordingRandom* random;  // owned by the host
    ManualHost host;
};

}  // namespace kelvora::testing
