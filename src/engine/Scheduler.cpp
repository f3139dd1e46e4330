/*
 * Keeps timed, repeating and next-frame waits in one list and runs those that are due from
 * advance(). Each advance moves the frame count and the clock, collects the handles that are due,
 * sorts them, then looks each one up again before calling it. Handles are used because a callback
 * may add or cancel timers, which moves the list's elements.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace kelvora {

Scheduler::Handle Scheduler::after(double seconds, std::function<void()> fn) {
    const Handle h = nextHandle_++;
    timers_.push_back({h, now_ + seconds, 0, false, frame_, std::move(fn)});
    return h;
}

Scheduler::Handle Scheduler::every(double seconds, std::function<void()> fn) {
    const Handle h = nextHandle_++;
    timers_.push_back({h, now_ + seconds, seconds, false, frame_, std::move(fn)});
    return h;
}

Scheduler::Handle Scheduler::nextFrame(std::function<void()> fn) {
    const Handle h = nextHandle_++;
    timers_.push_back({h, now_, 0, true, frame_, std::move(fn)});
    return h;
}

void Scheduler::cancel(Handle handle) {
    std::erase_if(timers_, [handle](const Timer& t) { return t.handle == handle; });
}

void Scheduler::cancelAll() {
    timers_.clear();
}

void Scheduler::advance(double scaledDt) {
    ++frame_;
    now_ += scaledDt;
    // Collect first: what a callback schedules waits for a later frame.
    std::vector<Handle> due;
    std::vector<std::pair<double, Handle>> order;
    for (const Timer& t : timers_) {
        if (t.armedFrame >= frame_) {
            continue;
        }
        if (t.frameWait || t.due <= now_) {
            // The -1 sorts frame waits ahead of timed ones; the stable sort keeps equal times in
            // list order.
            order.emplace_back(t.frameWait ? -1.0 : t.due, t.handle);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [when, handle] : order) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [h = handle](const Timer& t) { return t.handle == h; });
        if (it == timers_.end()) {
            continue;  // cancelled by an earlier callback
        }
        std::function<void()> fn;
        if (it->repeat > 0) {
            // Counted from now_, so missed periods are not made up: a 1 s repeat reached at 1.25
            // is next due at 2.25.
            it->due = now_ + it->repeat;
            it->armedFrame = frame_;
            // Copied, since the callback may cancel its own timer while running.
            fn = it->fn;
        } else {
            fn = std::move(it->fn);
            timers_.erase(it);
        }
        fn();
    }
}

}  // namespace kelvora
