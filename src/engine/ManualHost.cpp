/*
 * Keeps a hand-set clock and a bounded log. UTC is derived from the local clock on each call, and
 * the log has its own mutex so that other threads can use it during a run.
 */
#include "engine/ManualHost.h"

#include <algorithm>

namespace kelvora {

ManualHost::ManualHost(std::filesystem::path dataDir, std::unique_ptr<Random> random,
                       DateTime localNow, std::unique_ptr<Preferences> preferences)
    : dataDir_(std::move(dataDir)),
      random_(std::move(random)),
      preferences_(preferences ? std::move(preferences) : std::make_unique<MemoryPreferences>()),
      localTicks_(localNow.ticks()) {}

DateTime ManualHost::utcNow() {
    const DateTime local = localNow();
    // A rule, when set, takes precedence over the fixed offset.
    const int64_t offset = offsetRule_ ? offsetRule_(local) : utcOffsetSeconds_.load();
    return local.addSeconds(-static_cast<double>(offset));
}

void ManualHost::log(LogLevel level, std::string_view text) {
    {
        std::lock_guard lock(logMutex_);
        // Bounded: a long headless run logs every victory.
        if (lines_.size() >= 100'000) {
            // Dropping half at once keeps this costly shift rare.
            lines_.erase(lines_.begin(), lines_.begin() + 50'000);
        }
        lines_.push_back({level, std::string(text)});
    }
    // Called after the lock is released, so the sink may itself read the log without deadlock.
    if (echo_) {
        echo_(level, text);
    }
}

std::vector<LogLine> ManualHost::logLines() const {
    std::lock_guard lock(logMutex_);
    return lines_;
}

bool ManualHost::logged(std::string_view text) const {
    std::lock_guard lock(logMutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

void ManualHost::clearLog() {
    std::lock_guard lock(logMutex_);
    lines_.clear();
}

}  // namespace kelvora
