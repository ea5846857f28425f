/*
 * Checks how the loop turns real time into fixed steps and how these steps move the game clock.
 * Step runs exactly one frame: it advances Time first and calls the given function afterwards.
 * Advance collects real seconds and runs a step for each full step length, up to a limit, and
 * Pending is the remainder. Time is static state, so the frame numbers expected here count from
 * the start of each test.
 */
#include "platform/loop/FrameLoop.h"

#include "platform/loop/Time.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class FrameLoopTest : public FreshRunTest {
protected:
    int frames = 0;
    std::function<void()> count = [this] { ++frames; };
};

TEST_F(FrameLoopTest, StepAdvancesTimeBeforeTheFrameRuns) {
    Time::SetTimeScale(0.5f);
    // A value that a step cannot produce, so the check also shows that the frame function ran.
    float seenDelta = -1;
    std::uint64_t seenFrame = 0;
    loop.Step([&] {
        seenDelta = Time::DeltaTime();
        seenFrame = Time::FrameCount();
    });
    // An empty function is allowed: time still moves on by one step.
    loop.Step({});

    EXPECT_FLOAT_EQ(seenDelta, static_cast<float>(FrameLoop::STEP_SECONDS * 0.5));
    EXPECT_EQ(seenFrame, 1u);
    EXPECT_EQ(Time::FrameCount(), 2u);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), static_cast<float>(FrameLoop::STEP_SECONDS));
    // Two steps at half speed add up to one step of game time, while unscaled time counts both in
    // full.
    EXPECT_NEAR(Time::TimeSinceStart(), FrameLoop::STEP_SECONDS, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 2 * FrameLoop::STEP_SECONDS, 1e-9);
}

TEST_F(FrameLoopTest, ZeroTimeScaleStopsGameTimeButNotFrames) {
    Time::SetTimeScale(0);
    for (int i = 0; i < 3; ++i) loop.Step({});
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::TimeSinceStart(), 0.0);
    EXPECT_EQ(Time::FrameCount(), 3u);
}

TEST_F(FrameLoopTest, NegativeTimeScaleIsClampedAndResetRestoresOne) {
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Gives the frame count and the unscaled time something to lose before the reset.
    loop.Step({});
    Time::Reset();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_EQ(Time::UnscaledTime(), 0.0);
}

TEST_F(FrameLoopTest, AdvancePaysOutWholeStepsAndKeepsTheRest) {
    EXPECT_EQ(loop.Advance(FrameLoop::STEP_SECONDS * 0.6, count), 0);
    EXPECT_EQ(loop.Advance(FrameLoop::STEP_SECONDS * 0.6, count), 1);
    // 0.6 + 0.6 = 1.2 steps are owed in total; one is run and 0.2 is kept for the next call.
    EXPECT_NEAR(loop.Pending(), FrameLoop::STEP_SECONDS * 0.2, 1e-9);
    EXPECT_EQ(frames, 1);
}

TEST_F(FrameLoopTest, RealFrameDurationsThatSumToAStepCountAsOne) {
    // Thirty calls of a float-rounded 1/30 s must give thirty frames, not twenty-nine.
    for (int i = 0; i < 30; ++i) loop.Advance(static_cast<float>(1.0 / 30.0), count);
    EXPECT_EQ(frames, 30);
}

TEST_F(FrameLoopTest, CatchUpIsBoundedAndTheExcessDropped) {
    const int ran = loop.Advance(FrameLoop::STEP_SECONDS * 20.5, count);
    EXPECT_EQ(ran, FrameLoop::MAX_STEPS_PER_ADVANCE);
    EXPECT_LT(loop.Pending(), FrameLoop::STEP_SECONDS);
    // The owed steps are gone: the next short advance runs at most one.
    EXPECT_LE(loop.Advance(FrameLoop::STEP_SECONDS * 0.5, count), 1);
    EXPECT_LE(frames, FrameLoop::MAX_STEPS_PER_ADVANCE + 1);
}

TEST_F(FrameLoopTest, NegativeRealTimeIsIgnored) {
    EXPECT_EQ(loop.Advance(-1.0, count), 0);
    // Negative time must not be booked as a debt either, or the frames after it would come late.
    EXPECT_EQ(loop.Pending(), 0.0);
}

}  // namespace
}  // namespace sp
