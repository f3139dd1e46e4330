/*
 * Steps a Scheduler by hand through one-shot, repeating and next-frame waits and counts which
 * callbacks ran. Time moves only through advance(), so the moment of each call is exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scheduler.h"

namespace kelvora {
namespace {

TEST(Scheduler, TimedWaitRunsOnFirstFrameReachingItsTime) {
    Scheduler s;
    int fired = 0;
    s.after(0.1, [&] { ++fired; });
    s.advance(0.05);
    EXPECT_EQ(fired, 0);
    s.advance(0.05);
    EXPECT_EQ(fired, 1);
    s.advance(1.0);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, ZeroTimeScaleHoldsTimedWaitsButNotFrameWaits) {
    Scheduler s;
    int timed = 0;
    int frame = 0;
    s.every(10, [&] { ++timed; });
    s.nextFrame([&] { ++frame; });
    // Frame waits need an advance, not elapsed time, so the callback runs once while the timed
    // wait stays put.
    for (int i = 0; i < 1000; ++i) {
        s.advance(0.0);
    }
    EXPECT_EQ(timed, 0);
    EXPECT_EQ(frame, 1);
}

TEST(Scheduler, RepeatingWaitRestartsWhenItFires) {
    Scheduler s;
    std::vector<double> at;
    s.every(10, [&] { at.push_back(s.now()); });
    // Four steps of 2.5 s reach 10 exactly, so no overshoot shifts the later rounds.
    for (int i = 0; i < 13; ++i) {
        s.advance(2.5);  // 32.5 s in all
    }
    ASSERT_EQ(at.size(), 3U);
    EXPECT_DOUBLE_EQ(at[0], 10);
    EXPECT_DOUBLE_EQ(at[1], 20);
    EXPECT_DOUBLE_EQ(at[2], 30);
}

TEST(Scheduler, CallbackScheduledFromCallbackWaitsForALaterFrame) {
    Scheduler s;
    int inner = 0;
    s.nextFrame([&] { s.nextFrame([&] { ++inner; }); });
    s.advance(0.02);
    EXPECT_EQ(inner, 0);
    s.advance(0.02);
    EXPECT_EQ(inner, 1);
}

TEST(Scheduler, CancelledWaitNeverRuns) {
    Scheduler s;
    int fired = 0;
    const auto h = s.after(1, [&] { ++fired; });
    // Both waits fall due in one advance. The earlier time runs first, although it was added
    // second, and its cancel still stops the other.
    s.after(0.5, [&] { s.cancel(h); });
    s.advance(2);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace kelvora
