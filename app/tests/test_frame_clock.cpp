#include <gtest/gtest.h>

#include <vector>

#include "FrameClock.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FrameClock, WholeFramesWithTheRestCarried) {
    struct Case {
        const char* what;
        std::vector<double> ticks;
        std::vector<int> frames;
    };
    const Case cases[] = {
        // Ticks that hold whole frames lose none to rounding.
        {"saver ticks", {0.05, 0.05, 0.05}, {3, 3, 3}},
        {"30 Hz ticks", {2 * kFrame, 2 * kFrame}, {2, 2}},
        // A timer a little quicker than the frames skips one now and then.
        {"16 ms ticks", {0.016, 0.016, 0.016, 0.016, 0.016}, {0, 1, 1, 1, 1}},
        {"a late tick catches up", {0.010, 0.030}, {0, 2}},
        // Past half a second only the first half second is played.
        {"a long hitch", {5.0, kFrame}, {30, 1}},
        {"a clock that went back", {-1.0, kFrame}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameClock clock(kFrame, 0.5);
        std::vector<int> got;
        for (double t : c.ticks) {
            got.push_back(clock.take(t));
        }
        EXPECT_EQ(got, c.frames);
    }
}

TEST(FrameClock, AnHourOfSaverTicksIsAnHourOfFrames) {
    FrameClock clock(kFrame, 0.5);
    long frames = 0;
    for (int i = 0; i < 72000; ++i) {
        frames += clock.take(0.05);
    }
    EXPECT_EQ(frames, 216000);
    // Back from the background the carried rest is gone with the time away.
    EXPECT_EQ(clock.take(0.6 * kFrame), 0);
    clock.reset();
    EXPECT_EQ(clock.take(0.6 * kFrame), 0);
}

}  // namespace
