/*
 * Keeps one fixed window of failures per key: fail() opens and counts it, retryAfter() reads it
 * and drops it once expired. Both take the mutex, and times come from the caller in seconds.
 */
#include "Throttle.h"

namespace kelvora::server {

int64_t Throttle::retryAfter(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(key);
    if (it == windows_.end()) {
        return 0;
    }
    // With the default options, a window started at 100 and holding 10 failures gives 30 at time
    // 130; at 160 it is erased and gives 0.
    const int64_t end = it->second.start + options_.windowSeconds;
    if (now >= end) {
        windows_.erase(it);
        return 0;
    }
    return it->second.count >= options_.failures ? end - now : 0;
}

void Throttle::fail(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(key);
    if (it != windows_.end() && now >= it->second.start + options_.windowSeconds) {
        windows_.erase(it);
        it = windows_.end();
    }
    if (it == windows_.end()) {
        // Only a new key can grow the map, so room is made before inserting it.
        if (windows_.size() >= options_.maxKeys) {
            prune(now);
        }
        it = windows_.emplace(key, Window{now, 0}).first;
    }
    ++it->second.count;
}

// Runs with mutex_ already held by fail(), so it must not lock again.
void Throttle::prune(int64_t now) {
    for (auto it = windows_.begin(); it != windows_.end();) {
        it = now >= it->second.start + options_.windowSeconds ? windows_.erase(it) : std::next(it);
    }
    // Still full of live windows: the oldest-looking go, so memory stays
    // bounded under a flood of addresses.
    while (windows_.size() >= options_.maxKeys) {
        windows_.erase(windows_.begin());
    }
}

}  // namespace kelvora::server
