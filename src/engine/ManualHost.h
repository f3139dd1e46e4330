#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Host.h"

namespace kelvora {

struct LogLine {
    LogLevel level;
    std::string text;
};

// A host whose clock moves only when told to: the simulator advances it with
// game time, tests set it to exact instants. Safe to read from the worker.
class ManualHost : public Host {
  public:
    ManualHost(std::filesystem::path dataDir, std::unique_ptr<Random> random, DateTime localNow,
               std::unique_ptr<Preferences> preferences = nullptr);

    DateTime localNow() override { return DateTime::fromTicks(localTicks_.load()); }
    DateTime utcNow() override;
    Random& random() override { return *random_; }
    void log(LogLevel level, std::string_view text) override;
    std::filesystem::path dataDir() override { return dataDir_; }
    Preferences& preferences() override { return *preferences_; }
    std::string appVersion() override { return appVersion_; }

    void setLocalNow(DateTime now) { localTicks_.store(now.ticks()); }
    void advance(double seconds) { setLocalNow(localNow().addSeconds(seconds)); }
    // Local time minus UTC, in seconds (a daylight-saving change moves it).
    void setUtcOffset(int64_t seconds) { utcOffsetSeconds_.store(seconds); }
    // The offset at each local instant instead, from a zone's rules. Set
    // before the run: the worker may read the clock.
    void setUtcOffsetRule(std::function<int64_t(DateTime)> rule) { offsetRule_ = std::move(rule); }
    void setAppVersion(std::string version) { appVersion_ = std::move(version); }
    void setRandom(std::unique_ptr<Random> random) { random_ = std::move(random); }
    // Also hand every line to this sink (the simulator prints them).
    void setEcho(std::function<void(LogLevel, std::string_view)> echo) { echo_ = std::move(echo); }

    std::vector<LogLine> logLines() const;
    bool logged(std::string_view text) const;
    void clearLog();

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Preferences> preferences_;
    std::atomic<int64_t> localTicks_;
    std::atomic<int64_t> utcOffsetSeconds_{0};
    std::function<int64_t(DateTime)> offsetRule_;
    std::string appVersion_ = KELVORA_VERSION;
    std::function<void(LogLevel, std::string_view)> echo_;
    mutable std::mutex logMutex_;
    std::vector<LogLine> lines_;
};

}  // namespace kelvora
