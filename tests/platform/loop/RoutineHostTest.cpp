/*
 * Checks the host that runs coroutines frame by frame. Start runs a routine up to its first wait,
 * and each Tick resumes those whose wait is over, be it for the next frame, for game or real
 * seconds, or for another routine. The test routines note the frame numbers at which they go on,
 * counted from 0, so an expected list is a timetable. FrameGuard tells when a routine's frame is
 * torn down, which covers finishing, throwing, being stopped and losing the host. The last tests
 * watch the block pool and the heap, as a steady host must not allocate.
 */
#include "platform/loop/RoutineHost.h"

#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Time.h"
#include "platform/memory/BlockPool.h"
#include "support/FreshRunTest.h"
#include "support/HeapCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sp {
namespace {

// Counts how often a routine's frame is torn down.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

using Frames = std::vector<std::uint64_t>;

// Notes the frame of its first part and of every resume after a NextFrame.
Routine EveryFrame(Frames* seen, int waits, int* destroyed) {
    // A local of the coroutine: it comes to life when the first part runs, so a routine that was
    // never started counts nothing.
    FrameGuard guard{destroyed};
    seen->push_back(Time::FrameCount());
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame{};
        seen->push_back(Time::FrameCount());
    }
}

// Has no end of its own, so only a stop or the end of its host can raise the counter. Unlike
// EveryFrame it notes nothing in its first part.
Routine Forever(Frames* seen, int* destroyed) {
    FrameGuard guard{destroyed};
    for (;;) {
        co_await NextFrame{};
        seen->push_back(Time::FrameCount());
    }
}

class RoutineHostTest : public FreshRunTest {
protected:
    // One frame of the host alone, without a scene.
    void Frame() {
        loop.Step([this] { host.Tick(); });
    }
    void RunFramesOfHost(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until the condition holds; the number of frames it took, or -1 after limit.
    int FramesUntil(const std::function<bool()>& done, int limit = 500) {
        // The condition is looked at after the frame, so a routine done in the first frame gives 1
        // and never 0.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) return i;
        }
        return -1;
    }

    RoutineHost host;
    Frames seen;
    int destroyed = 0;
};

TEST_F(RoutineHostTest, FirstPartRunsAtStartThenOneResumePerFrame) {
    host.Start(EveryFrame(&seen, 3, &destroyed));
    EXPECT_EQ(seen, Frames({0}));
    EXPECT_EQ(host.RunningCount(), 1);

    // Two frames more than the three waits need, to show that an ended routine is not resumed.
    for (int i = 0; i < 5; ++i) Frame();

    EXPECT_EQ(seen, Frames({0, 1, 2, 3}));
    EXPECT_EQ(host.RunningCount(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineHostTest, TickingTwiceInOneFrameResumesOnce) {
    host.Start(EveryFrame(&seen, 3, &destroyed));
    Frame();
    // The frame number decides and not the number of ticks: frame 1 has already resumed the
    // routine.
    host.Tick();
    EXPECT_EQ(seen, Frames({0, 1}));
}

struct TimedCase {
    const char* name;
    bool real;
    float seconds;
    float timeScale;
    // Thirty steps make one second, so 1 s takes 30 frames at full speed and 60 at half speed.
    int frames;  // -1: still waiting after the limit
};
// GoogleTest finds this function by the type of its argument and prints the name instead of raw
// bytes.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedWaitTest : public RoutineHostTest, public ::testing::WithParamInterface<TimedCase> {};

Routine WaitFor(bool real, float seconds, bool* done) {
    if (real) {
        co_await RealSeconds{seconds};
    } else {
        co_await Seconds{seconds};
    }
    *done = true;
}

TEST_P(TimedWaitTest, ResumesOnTheFrameTheWaitIsOver) {
    const TimedCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    bool done = false;
    host.Start(WaitFor(c.real, c.seconds, &done));
    // The limit of 200 is far above the longest wait of 60 frames, so -1 means that the wait does
    // not end.
    EXPECT_EQ(FramesUntil([&] { return done; }, 200), c.frames);
}

// The frozen game clock never ends a wait for game seconds, while real seconds ignore the time
// scale. 0.3f is slightly more than nine steps of 1/30 s, so a bare comparison would cost a tenth
// frame. A wait of 0 s still gives up one frame.
INSTANTIATE_TEST_SUITE_P(Waits, TimedWaitTest,
                         ::testing::Values(TimedCase{"GameSecond", false, 1.0f, 1.0f, 30},
                                           TimedCase{"GameSecondAtHalfSpeed", false, 1.0f, 0.5f, 60},
                                           TimedCase{"GameTimeFrozen", false, 1.0f, 0.0f, -1},
                                           TimedCase{"OddGameFraction", false, 0.3f, 1.0f, 9},
                                           TimedCase{"ZeroStillWaitsAFrame", false, 0.0f, 1.0f, 1},
                                           TimedCase{"RealSecondAtHalfSpeed", true, 1.0f, 0.5f, 30},
                                           TimedCase{"RealTimeWhileFrozen", true, 0.3f, 0.0f, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine Child(Frames* seen, int waits) {
    for (int i = 0; i < waits; ++i) co_await NextFrame{};
    seen->push_back(Time::FrameCount());
}

// The child notes its last frame before the parent goes on, so the two entries show the gap
// between them. With 0 child waits the child has already ended when Start returns.
Routine Parent(RoutineHost* host, Frames* seen, int childWaits) {
    co_await host->Start(Child(seen, childWaits));
    seen->push_back(Time::FrameCount());
}

TEST_F(RoutineHostTest, WaitingOnARoutineResumesTheFrameAfterItEnded) {
    // Ticked before its child and after it: both orders give the frame after.
    host.Start(Parent(&host, &seen, 2));
    // Creating the routine runs none of it; its frames count from the Start after frame 1.
    Routine late = Parent(&host, &seen, 2);
    Frame();
    host.Start(late);
    for (int i = 0; i < 5; ++i) Frame();

    // The first child starts in frame 0 and ends in 2, its parent goes on in 3. The second pair
    // runs one frame later: 3 and 4.
    EXPECT_EQ(seen, Frames({2, 3, 3, 4}));
    EXPECT_EQ(host.RunningCount(), 0);
}

TEST_F(RoutineHostTest, ChildEndingInItsFirstPartStillCostsTheParentAFrame) {
    host.Start(Parent(&host, &seen, 0));
    EXPECT_EQ(seen, Frames({0}));
    // The child ended in the current frame, so the parent waits for the next. Only an end in an
    // earlier frame lets a waiter pass straight through.
    Frame();
    EXPECT_EQ(seen, Frames({0, 1}));
}

Routine AwaitHandle(RoutineHandle handle, Frames* seen) {
    co_await handle;
    seen->push_back(Time::FrameCount());
}

TEST_F(RoutineHostTest, WaitingOnARoutineThatEndedEarlierGoesOnAtOnce) {
    const RoutineHandle done = host.Start(Child(&seen, 0));
    Frame();
    host.Start(AwaitHandle(done, &seen));
    // An empty handle has nothing to wait for and does not suspend either. Both waiters therefore
    // note frame 1 inside Start.
    host.Start(AwaitHandle(RoutineHandle{}, &seen));
    EXPECT_EQ(seen, Frames({0, 1, 1}));
}

TEST_F(RoutineHostTest, ARoutineThatEndedKeepsItsEndFrameForWaitersWhenItsHostGoes) {
    RoutineHandle done;
    Frames spinning;
    {
        RoutineHost gone;
        for (int i = 0; i < 3; ++i) gone.Start(Forever(&spinning, &destroyed));
        // Ends at once, among routines that run on.
        done = gone.Start(Child(&seen, 0));
        for (int i = 0; i < 2; ++i) loop.Step([&gone] { gone.Tick(); });
        EXPECT_EQ(gone.RunningCount(), 3);
    }
    EXPECT_EQ(destroyed, 3);
    ASSERT_EQ(seen, Frames({0}));
    host.Start(AwaitHandle(done, &seen));
    EXPECT_EQ(seen, Frames({0, 2})) << "the waiter goes on at once";
}

struct StopCase {
    const char* name;
    // Gets the routine in all the forms the host accepts; each case uses one and ignores the
    // others.
    std::function<void(RoutineHost&, const Routine&, const RoutineHandle&)> stop;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public RoutineHostTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StoppedRoutineNeverResumesAndIsDestroyedOnce) {
    Routine target = Forever(&seen, &destroyed);
    const RoutineHandle handle = host.Start(target, "spin");
    int otherDestroyed = 0;
    Frames other;
    host.Start(Forever(&other, &otherDestroyed), "other");
    Frame();

    GetParam().stop(host, target, handle);
    // The frame is torn down inside the stop and not at the next tick. Both the handle and the
    // kept Routine see the end.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(target.IsDone());
    Frame();
    // The second stop meets a routine that has already ended and must neither count down again nor
    // touch the destroyed frame.
    GetParam().stop(host, target, handle);

    EXPECT_EQ(seen, Frames({1}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(other, Frames({1, 2}));
    EXPECT_EQ(host.RunningCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StopTest,
    ::testing::Values(StopCase{"ByHandle", [](RoutineHost& h, const Routine&, const RoutineHandle& x) { h.Stop(x); }},
                      StopCase{"ByRoutine", [](RoutineHost& h, const Routine& r, const RoutineHandle&) { h.Stop(r); }},
                      StopCase{"ByName", [](RoutineHost& h, const Routine&, const RoutineHandle&) { h.Stop("spin"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineHostTest, StopByNameEndsEveryRoutineOfThatName) {
    host.Start(Forever(&seen, &destroyed), "tap");
    host.Start(Forever(&seen, &destroyed), "tap");
    host.Start(Forever(&seen, &destroyed));
    host.Stop("tap");
    // The empty name does not match the routine started without one, so that one runs on.
    host.Stop("");
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(host.RunningCount(), 1);
}

Routine StopsItself(RoutineHost* host, const Routine* self, Frames* seen, int* destroyed) {
    FrameGuard guard{destroyed};
    co_await NextFrame{};
    // The frame cannot be destroyed while its own code is running. The stop is only noted, and the
    // next co_await carries it out.
    host->Stop(*self);
    seen->push_back(Time::FrameCount());  // the rest of this part still runs
    co_await NextFrame{};
    // Cannot be reached; 99 would give away a routine that went on after its stop.
    seen->push_back(99);
}

TEST_F(RoutineHostTest, RoutineStoppingItselfEndsAtItsNextWait) {
    Routine self;
    // The routine needs the address of its own Routine object, which is filled only by this
    // assignment. That works because the body does not run before Start.
    self = StopsItself(&host, &self, &seen, &destroyed);
    host.Start(self);
    Frame();
    EXPECT_EQ(seen, Frames({1}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(host.RunningCount(), 0);
    Frame();
    EXPECT_EQ(seen, Frames({1}));
}

Routine StopsItselfTwice(RoutineHost* host, const Routine* self, std::vector<int>* counts, int* destroyed) {
    FrameGuard guard{destroyed};
    co_await NextFrame{};
    host->Stop(*self);
    // The routine is still running here, yet it is no longer counted. The second call must not
    // lower the count again, so both entries are 1, for the other routine.
    counts->push_back(host->RunningCount());
    host->Stop(*self);
    counts->push_back(host->RunningCount());
    co_await NextFrame{};
}

TEST_F(RoutineHostTest, ARoutineAskedToStopNoLongerCountsAsRunningHoweverOftenItIsAsked) {
    std::vector<int> counts;
    Routine self;
    self = StopsItselfTwice(&host, &self, &counts, &destroyed);
    const RoutineHandle spinning = host.Start(Forever(&seen, &destroyed));
    host.Start(self);
    EXPECT_EQ(host.RunningCount(), 2);
    Frame();
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    EXPECT_EQ(host.RunningCount(), 1);
    host.Stop(spinning);
    host.Stop(spinning);
    EXPECT_EQ(host.RunningCount(), 0);
    EXPECT_EQ(destroyed, 2);
}

Routine StopsAllFirst(RoutineHost* host, Frames* seen, int* destroyed) {
    FrameGuard guard{destroyed};
    co_await NextFrame{};
    host->StopAll();
    seen->push_back(Time::FrameCount());
    co_await NextFrame{};
    seen->push_back(99);
}

// The stopping routine is started first and so has the first turn in frame 1. The other one is due
// in the same tick but is destroyed before its turn, hence the empty list.
TEST_F(RoutineHostTest, StopAllFromInsideEndsTheOthersAtOnceAndItselfAtItsWait) {
    Frames other;
    host.Start(StopsAllFirst(&host, &seen, &destroyed));
    host.Start(Forever(&other, &destroyed));
    Frame();
    EXPECT_EQ(seen, Frames({1}));
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(host.RunningCount(), 0);
}

// Two frames in, stops the routines it is given, then notes when a timed wait of its own is over.
Routine StopsOthersThenWaits(RoutineHost* host, std::vector<RoutineHandle>* others, Frames* seen) {
    co_await NextFrame{};
    co_await NextFrame{};
    // The list is read only in frame 2, so the test can fill it after this routine has been
    // started.
    for (const RoutineHandle& other : *others) host->Stop(other);
    co_await Seconds{0.3f};
    seen->push_back(Time::FrameCount());
}

Routine NotesWait(bool real, float seconds, Frames* seen) {
    // Puts the start of the timed wait inside a tick and not inside Start.
    co_await NextFrame{};
    seen->push_back(Time::FrameCount());
    if (real) {
        co_await RealSeconds{seconds};
    } else {
        co_await Seconds{seconds};
    }
    seen->push_back(Time::FrameCount());
}

TEST_F(RoutineHostTest, RoutinesKeepTheirOwnWaitsWhileEndedOnesAroundThemAreDropped) {
    // Routines that end first, by finishing, by a stop from inside a tick after they were found due
    // in it, and by a stop from outside, are dropped from the host while the others wait on: each
    // survivor still resumes exactly when its own wait is over.
    Frames finishing, stoppedInside, stopper, game, real, everyFrame;
    for (int i = 0; i < 4; ++i) host.Start(EveryFrame(&finishing, 1, &destroyed));
    std::vector<RoutineHandle> victims;
    // Started ahead of its victims, so that in frame 2 it has its turn before they have theirs.
    host.Start(StopsOthersThenWaits(&host, &victims, &stopper));
    for (int i = 0; i < 2; ++i) victims.push_back(host.Start(Forever(&stoppedInside, &destroyed)));
    host.Start(NotesWait(false, 0.5f, &game));
    host.Start(NotesWait(true, 0.2f, &real));
    const RoutineHandle stoppedOutside = host.Start(EveryFrame(&everyFrame, 5, &destroyed));

    RunFramesOfHost(3);
    // Left are the stopper, the two timed routines and the one that waits five times; the four
    // finishing ones and the two victims are gone.
    EXPECT_EQ(host.RunningCount(), 4);
    host.Stop(stoppedOutside);
    EXPECT_EQ(host.RunningCount(), 3);
    RunFramesOfHost(20);

    EXPECT_EQ(finishing, Frames({0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(stoppedInside, Frames({1, 1})) << "listed for frame 2, stopped before their turn in it";
    // Its wait starts in frame 2 and takes 9 frames for 0.3 s. The other two start in frame 1: 0.5
    // s is 15 frames, up to 16, and 0.2 s is 6 frames, up to 7.
    EXPECT_EQ(stopper, Frames({11}));
    EXPECT_EQ(game, Frames({1, 16}));
    EXPECT_EQ(real, Frames({1, 7}));
    EXPECT_EQ(everyFrame, Frames({0, 1, 2, 3}));
    // Four finished, two were stopped inside and one outside; the other three routines carry no
    // guard.
    EXPECT_EQ(destroyed, 7);
    EXPECT_EQ(host.RunningCount(), 0);
}

Routine StopsInFirstPart(RoutineHost* host, const Routine* self, int* destroyed) {
    FrameGuard guard{destroyed};
    host->Stop(*self);
    co_await NextFrame{};
}

TEST_F(RoutineHostTest, StopInTheFirstPartEndsTheRoutineInsideStart) {
    Routine self;
    self = StopsInFirstPart(&host, &self, &destroyed);
    // The first part runs inside Start and asks for the stop. The first wait then ends the
    // routine, so Start returns a handle that is already done.
    const RoutineHandle handle = host.Start(self);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(host.RunningCount(), 0);
}

Routine Throws(int* destroyed) {
    FrameGuard guard{destroyed};
    co_await NextFrame{};
    // Thrown after a wait, so the exception comes up inside Tick. The host has to catch it there,
    // or it would leave the frame loop.
    throw std::runtime_error("bad tile");
}

TEST_F(RoutineHostTest, ThrowingRoutineIsLoggedAndEndsForItsWaiters) {
    LogCapture log;
    const RoutineHandle failing = host.Start(Throws(&destroyed), "load");
    host.Start(AwaitHandle(failing, &seen));
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine load failed: bad tile"));
    EXPECT_EQ(destroyed, 1);
    Frame();
    // The routine failed in frame 1. Its waiter goes on in frame 2, just as after a normal end.
    EXPECT_EQ(seen, Frames({2}));
}

TEST_F(RoutineHostTest, AnUnnamedRoutineThatThrowsIsStillNamedInTheLog) {
    LogCapture log;
    host.Start(Throws(&destroyed));
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine (unnamed) failed: bad tile"));
}

TEST_F(RoutineHostTest, StoppedRoutineReleasesItsWaitersTheFrameAfter) {
    const RoutineHandle spinning = host.Start(Forever(&seen, &destroyed));
    host.Start(AwaitHandle(spinning, &seen));
    Frame();
    host.Stop(spinning);
    Frame();
    // The list is shared: 1 comes from the spinning routine, 2 from the waiter. The stop falls
    // between the ticks and still belongs to frame 1.
    EXPECT_EQ(seen, Frames({1, 2}));
}

// The token is moved into the coroutine's frame, so the weak pointer expires exactly when that
// frame is freed. A FrameGuard could not show this, as it does not exist before the first part
// runs.
Routine Holds(std::shared_ptr<int> token, Frames* seen) {
    seen->push_back(static_cast<std::uint64_t>(*token));
    co_await NextFrame{};
}

TEST_F(RoutineHostTest, RoutineNeverStartedIsDestroyedWithItsLastCopy) {
    auto token = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = token;
    {
        Routine unused = Holds(std::move(token), &seen);
        // Both copies share one frame, which must live until the second of them is gone.
        Routine copy = unused;
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineHostTest, StartingARoutineTwiceIsRefused) {
    LogCapture log;
    Routine once = Forever(&seen, &destroyed);
    host.Start(once, "spin");
    RoutineHost other;
    // The refusal holds across hosts, since a frame resumed by two of them would run twice per
    // frame. The log line uses the name from the first start.
    EXPECT_FALSE(other.Start(once).Valid());
    EXPECT_FALSE(host.Start(Routine{}).Valid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine spin not started: it was started before"));
    EXPECT_EQ(host.RunningCount(), 1);
    EXPECT_EQ(other.RunningCount(), 0);
}

TEST_F(RoutineHostTest, StopOnAnotherHostDoesNothing) {
    const RoutineHandle handle = host.Start(Forever(&seen, &destroyed));
    RoutineHost other;
    other.Stop(handle);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(host.RunningCount(), 1);
}

TEST_F(RoutineHostTest, HostDestructionDestroysItsFramesOnce) {
    RoutineHandle handle;
    {
        RoutineHost local;
        handle = local.Start(Forever(&seen, &destroyed));
        local.Start(Forever(&seen, &destroyed));
    }
    EXPECT_EQ(destroyed, 2);
    // The handle outlives the host and has to answer without it.
    EXPECT_TRUE(handle.IsDone());
}

// A routine that tears down its own host: the frame that is running lives on to its next wait and
// ends there; the host's other routines end at once; nothing of the gone host is touched after.
Routine DestroyHost(std::unique_ptr<RoutineHost>* owner, Frames* seen, int* destroyed) {
    FrameGuard guard{destroyed};
    co_await NextFrame{};
    // Destroys the host in the middle of its own Tick, while this routine's frame is still
    // executing.
    owner->reset();
    seen->push_back(Time::FrameCount());
    co_await NextFrame{};
    seen->push_back(Time::FrameCount());
}

TEST_F(RoutineHostTest, RoutineDestroyingItsHostEndsAtItsNextWait) {
    auto owner = std::make_unique<RoutineHost>();
    const RoutineHandle self = owner->Start(DestroyHost(&owner, &seen, &destroyed));
    Frames other;
    int otherDestroyed = 0;
    const RoutineHandle next = owner->Start(Forever(&other, &otherDestroyed));
    // The second routine is due in this same tick, after the first. Its empty list shows that it
    // was ended before its turn.
    loop.Step([&] { if (owner) owner->Tick(); });
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(seen, Frames({1}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(otherDestroyed, 1);
    EXPECT_TRUE(other.empty());
    EXPECT_TRUE(self.IsDone());
    EXPECT_TRUE(next.IsDone());
}

TEST_F(RoutineHostTest, RoutineFramesGoBackToThePoolAndTheNextRoutineReusesThem) {
    // The pool is shared by the process, so the checks compare with this level and not with 0.
    const std::size_t inUse = BlockPool::InUse();
    host.Start(EveryFrame(&seen, 2, &destroyed));
    const std::size_t running = BlockPool::InUse();
    EXPECT_GT(running, inUse);  // the frame and its state
    RunFramesOfHost(3);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(BlockPool::InUse(), inUse);

    // The same routine again takes the freed blocks instead of new ones.
    const std::size_t waiting = BlockPool::Waiting();
    host.Start(EveryFrame(&seen, 2, &destroyed));
    EXPECT_EQ(BlockPool::InUse(), running);
    // The blocks move from waiting to in use. If a routine takes two, waiting drops by exactly
    // two.
    EXPECT_EQ(BlockPool::Waiting(), waiting - (running - inUse));
    RunFramesOfHost(3);
    // The first run covers frames 0 to 2. The second starts in frame 3 and goes on to 5.
    EXPECT_EQ(seen, Frames({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(BlockPool::InUse(), inUse);

    // A routine dropped without being started, or stopped half-way, frees its blocks too.
    { const Routine unstarted = EveryFrame(&seen, 2, &destroyed); }
    host.Stop(host.Start(Forever(&seen, &destroyed)));
    // Two finished and one stopped. The one never started built no guard, yet its blocks went back
    // too.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(BlockPool::InUse(), inUse);
}

// Counts instead of noting frames, because a growing vector would itself allocate while the heap
// is watched.
Routine CountResumes(int* resumes) {
    for (;;) {
        co_await NextFrame{};
        ++*resumes;
    }
}

// In its first resume, starts `more` routines on its host; then resumes frame after frame.
Routine StartMore(RoutineHost* host, int more, int* resumes) {
    co_await NextFrame{};
    // These join the host while its tick is under way. Their first resume comes in the next frame.
    for (int i = 0; i < more; ++i) host->Start(CountResumes(resumes));
    for (;;) {
        co_await NextFrame{};
        ++*resumes;
    }
}

Routine Brief(int* resumes) {
    co_await NextFrame{};
    ++*resumes;
}

// Starts a routine that lasts one frame, every frame, as a button that flashes now and then does.
Routine StartOneEveryFrame(RoutineHost* host, int* resumes) {
    for (;;) {
        host->Start(Brief(resumes));
        co_await NextFrame{};
    }
}

TEST_F(RoutineHostTest, ARoutineStartingAnotherEveryFrameAllocatesNothingOnceSteady) {
    int resumes = 0;
    host.Start(StartOneEveryFrame(&host, &resumes));
    // A few frames to let the host's lists and the pool reach their final size before the heap is
    // watched.
    RunFramesOfHost(3);
    EXPECT_EQ(HeapAllocationsDuring([this] { RunFramesOfHost(20); }), 0);
    // The routine started in frame n - 1 ends in frame n, so 3 + 20 frames give 23.
    EXPECT_EQ(resumes, 23);  // one routine ends in every frame
}

struct ReadyCase {
    const char* name;
    int startedBefore;
    int startedInATick;
};

void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }

class TickAllocationTest : public RoutineHostTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(TickAllocationTest, EveryRoutineReadyAtOnceStillAllocatesNothing) {
    const ReadyCase& c = GetParam();
    int resumes = 0;
    for (int i = 0; i < c.startedBefore; ++i) host.Start(CountResumes(&resumes));
    host.Start(StartMore(&host, c.startedInATick, &resumes));
    // Only the routines from before are due in this frame. In the next one all of them are, which
    // is the largest tick so far.
    Frame();  // the routines started inside this tick wait for the next
    ASSERT_EQ(host.RunningCount(), c.startedBefore + c.startedInATick + 1);
    const int before = resumes;
    // Room for a tick with every routine due must be made when routines are started. With 1 before
    // and 40 inside the tick, 42 routines run, giving 3 x 42 = 126 resumes without an allocation.
    EXPECT_EQ(HeapAllocationsDuring([this] { RunFramesOfHost(3); }), 0);
    EXPECT_EQ(resumes - before, 3 * host.RunningCount());
}

INSTANTIATE_TEST_SUITE_P(Counts, TickAllocationTest,
                         ::testing::Values(ReadyCase{"One", 0, 0}, ReadyCase{"StartedBefore", 9, 0},
                                           ReadyCase{"StartedInsideATick", 1, 40},
                                           ReadyCase{"Both", 17, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp
