#pragma once

#include <algorithm>
#include <cmath>

// Turns wall time into whole game frames of one fixed length, carrying the
// rest to the next call. The game then sees the same frames whether the
// window draws at 60, 20 or no frames a second, so its rules (a step per
// 0.05 s gathered, the remainder dropped) play out the same way.
class FrameClock {
  public:
    FrameClock(double frame, double longest) : frame_(frame), longest_(longest) {}

    // Whole frames in `elapsed` seconds plus the carried rest. A hitch longer
    // than `longest` is dropped past its first `longest` seconds, as a frame
    // of the scene would be.
    int take(double elapsed) {
        rest_ += std::clamp(elapsed, 0.0, longest_);
        // A hair of rounding must not cost a whole frame.
        const double whole = std::floor(rest_ / frame_ + 1e-9);
        rest_ = std::max(0.0, rest_ - whole * frame_);
        return static_cast<int>(whole);
    }
    void reset() { rest_ = 0; }
    double frame() const { return frame_; }

  private:
    double frame_;
    double longest_;
    double rest_ = 0;
};
