/*
 * Runs coroutines through the shared CoDelegator, with no component of their own to start them.
 * The tests step frames by hand and read how far each routine got, either from recorded frame
 * numbers or from a resume counter. Every way of stopping a routine goes through the same test
 * body.
 */
#include "core/CoDelegator.h"

#include "platform/loop/Time.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sp {
namespace {

using Frames = std::vector<std::uint64_t>;

Routine LoadTables(Frames* seen, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    seen->push_back(Time::FrameCount());
}

// Starts a loader through the delegator and waits for it, as start-up does.
Routine Boot(Frames* seen) {
    co_await CoDelegator::Instance().Run(LoadTables(seen, 3));
    seen->push_back(Time::FrameCount());
}

Routine Spin(int* resumes) {
    for (;;) {
        // Waits before it counts, so the counter shows frames resumed and not the start.
        co_await NextFrame{};
        ++*resumes;
    }
}

class CoDelegatorTest : public FreshRunTest {};

TEST_F(CoDelegatorTest, RunsRoutinesForPlainObjectsAndTheirWaitsChain) {
    Frames seen;
    const RoutineHandle boot = CoDelegator::Instance().Run(Boot(&seen), "InitClient");
    EXPECT_EQ(boot.Name(), "InitClient");
    RunFrames(5);
    // The loader waits three frames and records 3; the routine waiting for it goes on one frame
    // later and records 4.
    EXPECT_EQ(seen, Frames({3, 4}));
    EXPECT_TRUE(boot.IsDone());
}

TEST_F(CoDelegatorTest, LivesOnTheLaunchNodeWhenPlacedThere) {
    Node* launch = Scene::Get().CreateRoot("Launch");
    CoDelegator* placed = launch->AddComponent<CoDelegator>();
    // Instance finds the placed component and does not make a second one.
    EXPECT_EQ(&CoDelegator::Instance(), placed);
    int resumes = 0;
    placed->Run(Spin(&resumes));
    RunFrames(2);
    EXPECT_EQ(resumes, 2);
}

struct StopCase {
    const char* name;
    std::function<void(const Routine&, const RoutineHandle&)> stop;
};
// GoogleTest calls this to show the parameter by name in its messages.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class CoDelegatorStopTest : public CoDelegatorTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CoDelegatorStopTest, StopsTheRoutineOnTheInstance) {
    int stopped = 0, kept = 0;
    const Routine target = Spin(&stopped);
    const RoutineHandle handle = CoDelegator::Instance().Run(target, "spin");
    CoDelegator::Instance().Run(Spin(&kept));
    // One frame before the stop brings both counters to 1.
    Frame();
    GetParam().stop(target, handle);
    RunFrames(2);
    EXPECT_EQ(stopped, 1);
    // 1 plus the two later frames: stopping one routine leaves the other running.
    EXPECT_EQ(kept, 3);
    EXPECT_TRUE(handle.IsDone());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CoDelegatorStopTest,
    ::testing::Values(StopCase{"ByRoutine", [](const Routine& r, const RoutineHandle&) { CoDelegator::Instance().Stop(r); }},
                      StopCase{"ByHandle", [](const Routine&, const RoutineHandle& h) { CoDelegator::Instance().Stop(h); }},
                      StopCase{"ByName", [](const Routine&, const RoutineHandle&) { CoDelegator::Instance().Stop("spin"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp
