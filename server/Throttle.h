#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kelvora::server {

struct ThrottleOptions {
    int32_t failures = 10;       // refused attempts allowed in a window
    int64_t windowSeconds = 60;  // the window, from the first refusal in it
    size_t maxKeys = 100'000;    // memory bound: expired windows go first
};

// Counts refused redemptions per key (an address, a character) in fixed
// windows, so guessing codes costs a minute per few tries.
class Throttle {
  public:
    explicit Throttle(ThrottleOptions options = {}) : options_(options) {}

    // Seconds to wait before this key may try again; 0 when it may now.
    int64_t retryAfter(const std::string& key, int64_t now);
    void fail(const std::string& key, int64_t now);

  private:
    struct Window {
        int64_t start = 0;
        int32_t count = 0;
    };
    void prune(int64_t now);

    ThrottleOptions options_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace kelvora::server
