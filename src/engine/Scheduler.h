#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvora {

// Cooperative waits on the main thread, counted in scaled game time: a time
// scale of 0 holds every timed wait. Callbacks scheduled from a callback run
// on a later frame at the earliest.
class Scheduler {
  public:
    using Handle = uint64_t;

    Handle after(double seconds, std::function<void()> fn);
    // Runs fn every `seconds`, each wait starting when the previous one ended.
    Handle every(double seconds, std::function<void()> fn);
    Handle nextFrame(std::function<void()> fn);
    void cancel(Handle handle);
    void cancelAll();

    // Called once per frame with the frame's scaled time.
    void advance(double scaledDt);
    double now() const { return now_; }
    size_t pending() const { return timers_.size(); }

  private:
    struct Timer {
        Handle handle;
        double due;
        double repeat;  // 0: one-shot
        bool frameWait;
        uint64_t armedFrame;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    double now_ = 0;
    uint64_t frame_ = 0;
    Handle nextHandle_ = 1;
};

}  // namespace kelvora
