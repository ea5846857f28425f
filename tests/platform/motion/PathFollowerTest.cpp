/*
 * Walks nodes along registered paths and checks where they stand, which way they face and which
 * way points they report. Most tests set the follower up, call SetPath, which places the node and
 * starts the movement, and then call Advance with chosen seconds, so positions and arrivals can be
 * worked out by hand. A second group runs whole frames, with hooks updated before and after the
 * follower, to pin down what a change in the middle of a frame does. The last group steps two
 * equal followers side by side, one placing its node at once and one on demand, and expects
 * identical results.
 */
#include "platform/motion/PathFollower.h"

#include "platform/loop/Time.h"
#include "support/FreshRunTest.h"
#include "platform/log/Log.h"
#include "platform/motion/PathRegistry.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace sp {
namespace {

// A straight path along +x with legs of 10 units: at speed 10 every leg takes one second.
std::vector<WayPoint> Line(int count, float y = 0) {
    std::vector<WayPoint> points;
    // Line(4) stands at x = 0, 10, 20 and 30, a walk of three seconds at speed 10; Line(7, 5)
    // takes six seconds at height 5.
    for (int i = 0; i < count; ++i) points.push_back({Vec3{10.0f * i, y, 0}, Quat::Identity()});
    return points;
}

// A frame's hooks around a follower's turn, and where the follower stands after that frame.
struct TurnCase {
    // An empty hook does nothing in that frame.
    std::function<void()> early, late;
    float x;
};

// The follower is set up but has no path yet, so a test can still change its options before
// SetPath starts the movement.
class PathFollowerTest : public FreshRunTest {
protected:
    // One frame per case, with `early` updated before the follower's turn and `late` after it.
    template <typename Hook, std::size_t N>
    void StepAroundItsTurn(Hook& early, Hook& late, const PathFollower& follower, const TurnCase (&cases)[N]) {
        int frame = 0;
        for (const TurnCase& c : cases) {
            // Both hooks are replaced for each case, so an action from the frame before is not
            // repeated. The hook type is a template parameter because Hook is defined further
            // down.
            early.onUpdate = c.early;
            late.onUpdate = c.late;
            Frame();
            EXPECT_NEAR(follower.GetNode()->Position().x, c.x, 1e-4f) << "frame " << frame++;
        }
    }

    void SetUp() override {
        FreshRunTest::SetUp();
        line = PathRegistry::Get().Register("Line", Line(4));
        node = Scene::Get().CreateRoot("Mover");
        move = node->AddComponent<PathFollower>();
        // The speed has to be known before a path is set, since the duration is worked out when
        // the movement starts.
        move->SetSpeed(10);
        // Added before any listener of a test, so an arrival is recorded here before a test's own
        // listener reacts to it.
        move->OnArrive([this](int wayPoint) { arrivals.push_back(wayPoint); });
    }

    float X() const { return node->Position().x; }

    std::shared_ptr<const Path> line;
    // Plain pointers into the scene. The tests that call Scene::Reset work only with followers
    // they create themselves.
    Node* node = nullptr;
    PathFollower* move = nullptr;
    std::vector<int> arrivals;
};

TEST_F(PathFollowerTest, ReportsEveryWayPointFromTheStartPointOnAndEnds) {
    move->SetPath(line);
    EXPECT_TRUE(arrivals.empty()) << "the start point is reported on the first step, not inside SetPath";
    EXPECT_FLOAT_EQ(X(), 0);

    // A step of no time is enough to report the start point.
    move->Advance(0);
    EXPECT_EQ(arrivals, (std::vector<int>{0}));
    EXPECT_EQ(move->CurrentPoint(), 0);

    move->Advance(1.5f);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(X(), 15);
    EXPECT_TRUE(move->IsMoving());

    // Only 1.5 of these 5 seconds are left on the path. The rest is dropped: the mover stops on
    // the last way point and the elapsed time stays at the duration of 3.
    move->Advance(5);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(X(), 30);
    EXPECT_FALSE(move->HasMovement());
    EXPECT_FLOAT_EQ(move->Elapsed(), move->Duration());
}

TEST_F(PathFollowerTest, StartsAtTheStartPointAndKeepsTheCurrentPointUntilTheFirstArrival) {
    move->SetStartPoint(2);
    // This value survives SetPath, although the node is already placed on way point 2; the first
    // arrival replaces it.
    move->SetCurrentPoint(-1);
    move->SetPath(line);
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_EQ(move->CurrentPoint(), -1);

    // From way point 2 there is one leg left, so one second is walked and the other has no effect.
    move->Advance(2);
    EXPECT_EQ(arrivals, (std::vector<int>{2, 3}));
}

TEST_F(PathFollowerTest, AListenerMayRestartTheFollowerFromInsideAnArrival) {
    bool restarted = false;
    move->OnArriveAt(0, [&](int) {
        // The restarted movement reports way point 0 again, so without this flag the listener
        // would restart it again on the next step too.
        if (restarted) return;
        restarted = true;
        move->Stop();
        move->ChangeSpeed(20);
        move->StartMove();
    });
    move->SetPath(line);

    // Way point 0 is reported at the beginning of the step, so the restart comes before any
    // distance is covered and the half second is not spent on the new movement.
    move->Advance(0.5f);
    // The restart ends that step; its own start arrives on the next.
    EXPECT_EQ(arrivals, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(X(), 0);
    // Half a second at the new speed of 20 covers the whole first leg.
    move->Advance(0.5f);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 0, 1}));
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(PathFollowerTest, ChangeSpeedKeepsThePlaceAndRescalesTheMovementInProgress) {
    move->SetPath(line);
    move->Advance(1.5f);
    ASSERT_FLOAT_EQ(X(), 15);
    ASSERT_FLOAT_EQ(move->Elapsed(), 1.5f);
    ASSERT_FLOAT_EQ(move->Duration(), 3);

    // Halving the speed doubles both times: 1.5 of 3 seconds becomes 3 of 6, which is still half
    // of the path and so still x = 15.
    move->ChangeSpeed(5);
    EXPECT_FLOAT_EQ(X(), 15);
    EXPECT_FLOAT_EQ(move->Elapsed(), 3);
    EXPECT_FLOAT_EQ(move->Duration(), 6);

    move->Advance(1);
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_EQ(arrivals.back(), 2);
}

TEST_F(PathFollowerTest, SetSpeedOnlyChangesTheNextMovement) {
    move->SetPath(line);
    move->Advance(1);
    // The running movement keeps its speed of 10, so the next second covers a full leg from 10 to
    // 20.
    move->SetSpeed(5);
    move->Advance(1);
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_FLOAT_EQ(move->Duration(), 3);

    // A new start picks up the stored speed: 30 units at 5 per second take 6 seconds.
    move->StartMove();
    EXPECT_FLOAT_EQ(move->Duration(), 6);
}

TEST_F(PathFollowerTest, ASpeedChangeInsideAnArrivalAppliesToTheRestOfThatStep) {
    move->OnArriveAt(1, [&](int) { move->ChangeSpeed(20); });
    move->SetPath(line);
    move->Advance(1.25f);
    // One second to way point 1 at 10, then a quarter second at 20.
    EXPECT_FLOAT_EQ(X(), 15);
}

TEST_F(PathFollowerTest, ElapsedTimeCarriesAMoverToAnotherPathAtTheSameFraction) {
    const auto longer = PathRegistry::Get().Register("Longer", Line(7, 5));
    move->SetPath(line);
    move->Advance(1.2f);
    // 1.2 of 3 seconds is 0.4 of the path. On the longer path the same fraction is 2.4 of 6
    // seconds, so x = 24, past way point 2.
    const float fraction = move->Elapsed() / move->Duration();
    ASSERT_FLOAT_EQ(fraction, 0.4f);
    arrivals.clear();

    move->Stop();
    move->SetPath(longer);
    // Being put on way point 0 would have it reported on the next step; the second call moves the
    // place on before any step is taken and so drops that report.
    move->SetElapsed(0);
    move->SetElapsed(fraction * move->Duration());
    EXPECT_FLOAT_EQ(X(), 24);
    EXPECT_FLOAT_EQ(node->Position().y, 5);
    EXPECT_EQ(move->CurrentPoint(), 2);

    // Nothing behind the new place is reported, not even the start point.
    move->Advance(0.5f);
    EXPECT_TRUE(arrivals.empty());
    // The two steps bring the time from 2.4 to 3.1 seconds, and way point 3 is passed at 3.
    move->Advance(0.2f);
    EXPECT_EQ(arrivals, (std::vector<int>{3}));
}

TEST_F(PathFollowerTest, AWayPointRightAtTheNewPlaceIsReportedOnTheNextStep) {
    // With legs of one second, the time set is also the index of the way point reached there.
    for (const float seconds : {0.0f, 2.0f}) {
        arrivals.clear();
        move->SetPath(line);
        move->SetElapsed(seconds);
        EXPECT_TRUE(arrivals.empty());
        // Only the way point at the place itself is reported: at 2 seconds, 0 and 1 lie behind and
        // stay silent.
        move->Advance(0);
        EXPECT_EQ(arrivals, (std::vector<int>{static_cast<int>(seconds)})) << seconds;
    }
}

// The expected arrivals begin with start point 2 and list all those of a single long step in
// order.
struct LoopCase {
    bool closeLoop;
    float seconds;
    std::vector<int> arrivals;
    float x;
};

class PathFollowerLoopTest : public PathFollowerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PathFollowerLoopTest, GoesRoundLapAfterLap) {
    const LoopCase& c = GetParam();
    // The loop settings are made before SetPath, which starts the movement.
    move->SetLoop(PathLoop::Loop);
    move->SetCloseLoop(c.closeLoop);
    move->SetStartPoint(2);
    move->SetPath(line);
    move->Advance(c.seconds);
    EXPECT_EQ(arrivals, c.arrivals);
    EXPECT_NEAR(X(), c.x, 1e-4f);
    EXPECT_TRUE(move->IsMoving());
}

// In the open loop the jump from 3 to 0 takes no time: both are reported at 1 second and again at
// 4, and the last half second leads to x = 5. In the closed loop way point 0 is reached at 4
// seconds and way point 1 at 5, and the last half second leads to x = 15.
INSTANTIATE_TEST_SUITE_P(
    Laps, PathFollowerLoopTest,
    ::testing::Values(
        // Open: the last way point jumps to way point 0.
        LoopCase{false, 4.5f, {2, 3, 0, 1, 2, 3, 0}, 5},
        // Closed: the leg 3 -> 0 is walked (3 seconds back along the line).
        LoopCase{true, 5.5f, {2, 3, 0, 1}, 15}),
    [](const auto& info) { return info.param.closeLoop ? "Closed" : "Open"; });

TEST_F(PathFollowerTest, PausingInAnArrivalHoldsTheMoverOnThatWayPointUntilResumed) {
    move->OnArriveAt(1, [&](int) { move->Pause(); });
    move->SetPath(line);
    // Way point 1 is reached after one second; the pause inside its arrival discards the other
    // 0.7, so the mover stands exactly on x = 10.
    move->Advance(1.7f);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_TRUE(move->IsPaused());
    move->Advance(3);
    EXPECT_FLOAT_EQ(X(), 10);

    move->Resume();
    // The walk goes on from way point 1 without reporting it a second time.
    move->Advance(0.5f);
    EXPECT_FLOAT_EQ(X(), 15);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1}));
}

TEST_F(PathFollowerTest, GoToWaypointJumpsWithoutReportingItAndKeepsAPause) {
    move->SetPath(line);
    move->Advance(0.5f);
    move->Pause();
    // The jump places the node at once even while paused, but the pause still holds back the step
    // that follows.
    move->GoToWaypoint(2);
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_EQ(move->CurrentPoint(), 2);
    move->Advance(1);
    EXPECT_FLOAT_EQ(X(), 20);

    move->Resume();
    // Way point 1 was jumped over and 2 was jumped to, so neither appears; only the walked arrival
    // at 3 follows.
    move->Advance(1);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 3}));
}

TEST_F(PathFollowerTest, TheApproachWalkLeadsToTheStartPointFirst) {
    // The approach begins where the node stands when the path is set, so it has to be moved away
    // first.
    node->SetPosition({0, 0, -10});
    move->SetMoveToPath(true);
    move->SetPath(line);
    // One second for the 10 units to the start point plus three for the path itself.
    EXPECT_FLOAT_EQ(move->Duration(), 4);
    move->Advance(0.5f);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_FLOAT_EQ(node->Position().z, -5);
    // With an approach, the start point is reported when the mover gets there and not on the first
    // step.
    move->Advance(0.5f);
    EXPECT_EQ(arrivals, (std::vector<int>{0}));
}

TEST_F(PathFollowerTest, RemovedListenersAreNotCalledAndClearedEventsStaySilent) {
    int count = 0;
    const auto id = move->OnArrive([&](int) { ++count; });
    // Removing by id leaves the fixture's own listener in place, which still records way points 0
    // and 1.
    move->RemoveListener(id);
    move->SetPath(line);
    move->Advance(1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(arrivals.size(), 2u);

    // This removes the fixture's listener as well, so way point 2 is reached without being
    // recorded.
    move->ClearEvents();
    move->Advance(1);
    EXPECT_EQ(arrivals.size(), 2u);
}

// Visitors swap their listeners from inside an arrival: the swap takes effect from the next way
// point on, and listeners keep the order they were added in, whichever was first.
TEST_F(PathFollowerTest, ListenersSwappedDuringAnArrivalActFromTheNextWayPointInOrder) {
    std::vector<std::string> calls;
    // Makes a listener that writes its name and the way point, such as "b1". The name is captured
    // by value because the listener outlives this call.
    auto log = [&calls](std::string name) {
        return [&calls, name](int wayPoint) { calls.push_back(name + std::to_string(wayPoint)); };
    };
    move->OnArrive(log("b"));
    // Added after "b", so "b" has already written way point 1 when this listener clears the list.
    // The two new listeners are not called for the arrival that added them.
    move->OnArriveAt(1, [&](int) {
        move->ClearEvents();
        move->OnArrive(log("c"));
        move->OnArrive(log("d"));
    });
    move->SetPath(line);
    move->Advance(1.5f);
    // The fixture's listener was cleared along with the others, so arrivals gets no entries after
    // way point 1.
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1}));
    EXPECT_EQ(calls, (std::vector<std::string>{"b0", "b1"}));

    calls.clear();
    move->Advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c2", "d2"}));

    calls.clear();
    // A listener added between steps goes behind those added during the arrival.
    move->OnArrive(log("g"));
    move->Advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c3", "d3", "g3"}));

    calls.clear();
    // Outside an arrival the clearing takes effect at once, so the new walk is reported to "e" and
    // "f" alone.
    move->ClearEvents();
    move->OnArrive(log("e"));
    move->OnArrive(log("f"));
    move->SetPath(line);
    move->Advance(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"e0", "f0"}));
}

TEST_F(PathFollowerTest, FacesAlongThePathUprightWhenPitchIsLocked) {
    // The ramp climbs as far as it runs forward, so a facing along it is pitched by 45 degrees.
    PathRegistry::Get().Register("Ramp", {{Vec3{0, 0, 0}, {}}, {Vec3{0, 10, 10}, {}}});
    move->SetOrientation(PathOrientation::FaceAlongPath, LOCK_X);
    ASSERT_TRUE(move->SetPath("Ramp"));
    move->Advance(0.1f);
    EXPECT_NEAR(node->Forward().x, 0, 1e-4f);
    EXPECT_NEAR(node->Forward().y, 0, 1e-4f) << "pitch locked: no climbing posture";
    EXPECT_NEAR(node->Forward().z, 1, 1e-4f);

    // Without the locks argument the pitch follows the ramp again, and the forward vector rises by
    // sin 45, about 0.7071.
    move->SetOrientation(PathOrientation::FaceAlongPath);
    move->StartMove();
    move->Advance(0.1f);
    EXPECT_NEAR(node->Forward().y, 0.7071f, 1e-3f);
}

// Facings along a leg are remembered by the exact direction and pose they come from: the same
// leg walked again, in another pose or in the same one, gives what working it out gives.
TEST_F(PathFollowerTest, ALockedFacingKeepsEachWalkersOwnPitchToTheBit) {
    const Vec3 direction{10, 2, 10};
    PathRegistry::Get().Register("Slope", {{Vec3{0, 0, 0}, {}}, {direction, {}}});
    const Quat look = Quat::LookRotation(direction);
    // 20 and 0 come back after other pitches, so a remembered facing is used again after others
    // have been worked out, and one pose must not receive another's.
    const float pitches[] = {0, 20, -35, 20, 0};
    for (const float pitch : pitches) {
        SCOPED_TRACE(pitch);
        // The pose is set before SetPath, because SetPath already turns the node and takes the
        // locked angle from this pose.
        node->SetRotation(Quat::Euler(pitch, 0, 0));
        Vec3 expected = look.EulerAngles(false, true, true);
        // Read back from the node instead of using the pitch itself: converting to a rotation and
        // back may change the last bits, and the comparison below is exact.
        expected.x = node->Rotation().EulerAngles(true, false, false).x;
        move->SetOrientation(PathOrientation::FaceAlongPath, LOCK_X);
        ASSERT_TRUE(move->SetPath("Slope"));
        EXPECT_EQ(node->Rotation(), Quat::Euler(expected));
        // Angles are read in the range from 0 to 360, so -35 comes back as 325.
        EXPECT_NEAR(node->EulerAngles().x, pitch < 0 ? pitch + 360 : pitch, 1e-3f);
    }
}

TEST_F(PathFollowerTest, TakesTheWayPointRotationsBlendedAlongALeg) {
    PathRegistry::Get().Register("Turn", {{Vec3{0, 0, 0}, Quat::Euler(0, 0, 0)}, {Vec3{10, 0, 0}, Quat::Euler(0, 90, 0)}});
    move->SetOrientation(PathOrientation::WayPointRotation);
    move->SetPath("Turn");
    // Half of a one-second leg gives half of the 90 degree turn.
    move->Advance(0.5f);
    EXPECT_NEAR(node->EulerAngles().y, 45, 1e-2f);
}

// The turn of a leg is worked out once per leg: a new path with the mover on the same leg
// must bring its own.
TEST_F(PathFollowerTest, AMoverPutOnTheSameLegOfAnotherPathTakesThatPathsTurn) {
    const float turned = 90, still = 30;
    PathRegistry::Get().Register("Turn", {{Vec3{0, 0, 0}, Quat::Euler(0, 0, 0)}, {Vec3{10, 0, 0}, Quat::Euler(0, turned, 0)}});
    PathRegistry::Get().Register("Still", {{Vec3{0, 0, 0}, Quat::Euler(0, still, 0)}, {Vec3{10, 0, 0}, Quat::Euler(0, still, 0)}});
    struct Case {
        const char* first;
        const char* second;
        float yawHalfWay;
    };
    // Both orders are tried, so a turn left over from either path would be noticed.
    const Case cases[] = {{"Turn", "Still", still}, {"Still", "Turn", turned / 2}};
    move->SetOrientation(PathOrientation::WayPointRotation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        ASSERT_TRUE(move->SetPath(c.first));
        // Taking a step on the first path makes its turn for leg 0 known before the path is
        // swapped.
        move->Advance(0.25f);
        ASSERT_TRUE(move->SetPath(c.second));
        // A quarter second is set and another is walked, which puts the mover halfway along the
        // first leg: yaw 30 on the path that does not turn, 45 on the other.
        move->SetElapsed(0.25f);
        move->Advance(0.25f);
        EXPECT_NEAR(node->EulerAngles().y, c.yawHalfWay, 1e-2f);
    }
}

// The turns of a path's legs are shared by its movers; the walk onto the path turns from the
// node's own rotation, and a closed loop turns from its last way point back to its first.
TEST_F(PathFollowerTest, TurnsOnTheApproachTheLegsAndTheClosingLegOfALoop) {
    PathRegistry::Get().Register("Round", {{Vec3{0, 0, 0}, Quat::Euler(0, 0, 0)},
                                           {Vec3{10, 0, 0}, Quat::Euler(0, 60, 0)},
                                           {Vec3{10, 0, 10}, Quat::Euler(0, 120, 0)}});
    node->SetPosition({0, 0, -10});
    // The approach takes one second and turns from this yaw of -60 to the 0 of way point 0, so
    // halfway it reads -30, given as 330.
    node->SetRotation(Quat::Euler(0, -60, 0));
    move->SetOrientation(PathOrientation::WayPointRotation);
    move->SetMoveToPath(true);
    move->SetLoop(PathLoop::Loop);
    move->SetCloseLoop(true);
    ASSERT_TRUE(move->SetPath("Round"));
    // The closing leg runs from (10, 0, 10) back to the origin, a diagonal of about 14.14 units,
    // which takes about 1.41 seconds.
    const float closing = std::sqrt(200.0f) / 10;
    struct Case {
        const char* leg;
        float seconds;  // since the start
        float yaw;
    };
    // Each time lies in the middle of its leg, where the yaw is the mean of both ends: the closing
    // leg turns from 120 to 0 and gives 60. The second lap goes straight to the first leg, with no
    // approach.
    const Case cases[] = {
        {"approach", 0.5f, 330}, {"first", 1.5f, 30},          {"second", 2.5f, 90},
        {"closing", 3 + closing / 2, 60}, {"first again", 3 + closing + 0.5f, 30},
    };
    float now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leg);
        // The table holds times since the start, while Advance takes the time since the last step.
        move->Advance(c.seconds - now);
        now = c.seconds;
        EXPECT_NEAR(node->EulerAngles().y, c.yaw, 1e-2f);
    }
}

TEST_F(PathFollowerTest, MoversOnOnePathFromDifferentStartPointsEachWalkTheirOwnWay) {
    Node* other = Scene::Get().CreateRoot("Other");
    auto* second = other->AddComponent<PathFollower>();
    second->SetSpeed(10);
    std::vector<int> secondArrivals;
    second->OnArrive([&](int wayPoint) { secondArrivals.push_back(wayPoint); });
    // Both followers use the same path object, so the start point and the progress have to belong
    // to the follower.
    second->SetStartPoint(2);
    move->SetPath(line);
    second->SetPath(line);
    move->Advance(2.5f);
    second->Advance(2.5f);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(secondArrivals, (std::vector<int>{2, 3}));
    EXPECT_NEAR(X(), 25.0f, 1e-4f);
    EXPECT_FLOAT_EQ(other->Position().x, 30.0f);
    // The duration counts from each follower's own start point: three legs for one, a single leg
    // for the other.
    EXPECT_FLOAT_EQ(move->Duration(), 3.0f);
    EXPECT_FLOAT_EQ(second->Duration(), 1.0f);
}

TEST_F(PathFollowerTest, AFollowerLeftWithoutAPathStillReadsTheWalkItHadWhenThatPathIsGone) {
    auto own = std::make_shared<const Path>("Own", Line(3));
    move->SetPath(own);
    // The test gives up its own reference, so from here on the path lives only as long as
    // something else holds it.
    own.reset();
    LogCapture log;
    move->SetPath(std::make_shared<const Path>("Empty", std::vector<WayPoint>{}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no path to follow"));
    EXPECT_FALSE(move->HasMovement());
    // The movement has ended, yet the duration of the two-leg walk can still be read after its
    // path was replaced.
    EXPECT_FLOAT_EQ(move->Duration(), 2.0f);
}

TEST_F(PathFollowerTest, AnUnknownPathIsLoggedAndStopsTheFollower) {
    move->SetPath(line);
    // Capturing starts after the valid path is set, so the message found comes from the failed
    // lookup.
    LogCapture log;
    EXPECT_FALSE(move->SetPath("Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Path not found: Nowhere"));
    EXPECT_FALSE(move->HasMovement());
}

TEST_F(PathFollowerTest, TheFrameUpdateMovesOnScaledTime) {
    move->SetPath(line);
    Time::SetTimeScale(2);
    RunFrames(15);  // half a second of frames, one second of game time
    EXPECT_NEAR(X(), 10, 1e-3f);
    // With a time scale of 0 the frames go on, but each step has no length and the mover stays.
    Time::SetTimeScale(0);
    RunFrames(15);
    EXPECT_NEAR(X(), 10, 1e-3f);
}

// Runs a step of the test in its place in the frame's update order.
struct Hook : Component {
    void Update() override {
        // Calling an empty std::function would throw, and many cases leave a hook empty.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

// A follower on its own root, moving along the line at 10 units per second (1/3 unit a frame).
PathFollower* Mover(const std::string& name, const std::shared_ptr<const Path>& path) {
    PathFollower* follower = Scene::Get().CreateRoot(name)->AddComponent<PathFollower>();
    follower->SetSpeed(10);
    // SetPath starts the movement at the speed set by then, so it comes last.
    follower->SetPath(path);
    return follower;
}

TEST_F(PathFollowerTest, AFollowerStartedOrHeldDuringTheFrameMovesInItsOwnTurn) {
    // The roots are created in the order in which they are to be updated: early, follower, late.
    Hook* early = Scene::Get().CreateRoot("early")->AddComponent<Hook>();
    PathFollower* follower = Mover("follower", line);
    Hook* late = Scene::Get().CreateRoot("late")->AddComponent<Hook>();
    follower->Pause();
    // In the second frame the follower is still paused at its turn and keeps 1/3; its late resume
    // moves nothing in that frame. The jump in the last frame also starts the stopped follower
    // again, which then walks 1/3 on from x = 10.
    const TurnCase cases[] = {
        {[&] { follower->Resume(); }, [&] { follower->Pause(); }, 1 / 3.0f},  // resumed before its turn
        {nullptr, [&] { follower->Resume(); }, 1 / 3.0f},                      // resumed after its turn
        {[&] { follower->Stop(); }, nullptr, 1 / 3.0f},
        {[&] { follower->GoToWaypoint(1); }, nullptr, 10 + 1 / 3.0f},  // restarted before its turn
    };
    StepAroundItsTurn(*early, *late, *follower, cases);
}

TEST_F(PathFollowerTest, AFollowerWhoseAncestorIsSwitchedOffOrOnActsOnItInItsOwnTurn) {
    Hook* early = Scene::Get().CreateRoot("early")->AddComponent<Hook>();
    Node* park = Scene::Get().CreateRoot("park");
    // The follower sits on a child, so switching its parent reaches it only through the hierarchy.
    PathFollower* follower = park->AddChild("walker")->AddComponent<PathFollower>();
    follower->SetSpeed(10);
    follower->SetPath(line);
    Hook* late = Scene::Get().CreateRoot("late")->AddComponent<Hook>();
    // An active turn adds 1/3, and a frame switched off before the turn adds nothing. Switching
    // off after the turn keeps that frame's step, so x reaches 1 and holds.
    const TurnCase cases[] = {
        {nullptr, nullptr, 1 / 3.0f},
        {[&] { park->SetActive(false); }, nullptr, 1 / 3.0f},  // off before its turn
        {[&] { park->SetActive(true); }, nullptr, 2 / 3.0f},   // on again before its turn
        {nullptr, [&] { park->SetActive(false); }, 1.0f},      // off after its turn
        {nullptr, nullptr, 1.0f},
    };
    StepAroundItsTurn(*early, *late, *follower, cases);
}

TEST_F(PathFollowerTest, AFollowerDestroyedOrSwitchedOffBeforeItsTurnStaysPut) {
    struct Case {
        const char* name;
        // Run by the early hook, ahead of the follower's turn in the same frame.
        std::function<void(PathFollower&)> before;
    };
    const Case cases[] = {
        {"destroyed", [](PathFollower& f) { f.Destroy(); }},
        {"its node destroyed", [](PathFollower& f) { f.GetNode()->Destroy(); }},
        {"disabled", [](PathFollower& f) { f.SetEnabled(false); }},
        {"its node deactivated", [](PathFollower& f) { f.GetNode()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hook* early = Scene::Get().CreateRoot("early")->AddComponent<Hook>();
        PathFollower* follower = Mover("follower", line);
        Hook* late = Scene::Get().CreateRoot("late")->AddComponent<Hook>();
        // One undisturbed frame moves the follower, so there is a step it could repeat if the
        // action had no effect.
        Frame();
        const Vec3 before = follower->GetNode()->Position();
        Vec3 after;
        early->onUpdate = [&] { c.before(*follower); };
        // Read later in the same frame, while the node can still be reached even if it was
        // destroyed before.
        late->onUpdate = [&] { after = follower->GetNode()->Position(); };
        Frame();
        EXPECT_EQ(after, before);
        // Shows that the follower was really walking. It also means that the late hook must have
        // run, since an untouched result would be zero and differ.
        EXPECT_GT(before.x, 0.0f);
        Scene::Get().Reset();
    }
}

TEST_F(PathFollowerTest, AFollowerFreedOrMadeDuringThePassLeavesTheOthersInStep) {
    // Updated before the followers: it frees one in the middle of the frame and makes another.
    Hook* killer = Scene::Get().CreateRoot("killer")->AddComponent<Hook>();
    Mover("victim", line);
    PathFollower* other = Mover("other", line);
    PathFollower* newcomer = nullptr;
    Frame();
    killer->onUpdate = [&] {
        // Detach takes the node out of the scene and reset frees it at once, follower included,
        // before the others have had their turn.
        Scene::Get().Find("victim")->Detach().reset();
        newcomer = Scene::Get().CreateRoot("newcomer")->AddComponent<PathFollower>();
        newcomer->SetSpeed(10);
        killer->onUpdate = nullptr;
    };
    RunFrames(2);
    ASSERT_NE(newcomer, nullptr);
    // Without a path the newcomer has nothing to walk and stays at the origin.
    EXPECT_FALSE(newcomer->HasMovement());
    EXPECT_EQ(newcomer->GetNode()->Position(), Vec3{});
    // Three frames of 1/3 unit: the freed neighbour cost this follower no step and gave it no
    // extra one.
    EXPECT_NEAR(other->GetNode()->Position().x, 1.0f, 1e-4f);
    // Given a path outside the frame, the newcomer is stepped from the next frame on.
    newcomer->SetPath(line);
    RunFrames(3);
    EXPECT_NEAR(newcomer->GetNode()->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(other->GetNode()->Position().x, 2.0f, 1e-4f);
}

// Two movers on one path, one placing its node at every step, one leaving it owed until a reader
// comes: under a parent (turned unless a case says otherwise), with a seat below each, and a pose
// written in the middle of a leg.
class DeferredPlacementTest : public PathFollowerTest {
protected:
    // Inside this fixture the name refers to this struct and hides the function Mover above.
    struct Mover {
        Node* node;
        Node* seat;
        PathFollower* follower;
    };

    void SetUp() override {
        PathFollowerTest::SetUp();
        // No leg runs along an axis, and the way points mix pitch, yaw and roll, so an angle or
        // axis composed differently by the two movers shows up.
        PathRegistry::Get().Register("Bends", {{Vec3{0, 0, 0}, Quat::Euler(0, 0, 0)},
                                               {Vec3{4, 1, 3}, Quat::Euler(10, 40, 0)},
                                               {Vec3{9, -2, 5}, Quat::Euler(-20, 95, 5)},
                                               {Vec3{12, 3, -1}, Quat::Euler(0, 180, 30)},
                                               {Vec3{5, 2, -6}, Quat::Euler(35, 250, 0)}});
    }

    // What the mover hangs under: a turned parent composes in full, a parent only moved away
    // from the origin is a plain shift, and a root has nothing to compose.
    enum class Under { TurnedParent, ShiftedParent, Nothing };

    // Builds one mover of a pair. Both are made by the same steps and differ only in the name and
    // in whether placement is deferred, so any difference in their poses comes from deferring.
    Mover Make(const char* name, bool defer, PathOrientation orientation, int locks, Under under = Under::TurnedParent) {
        Node* mover = Scene::Get().CreateRoot(name);
        if (under != Under::Nothing) {
            // The root becomes the parent here and the mover moves to a child below it; otherwise
            // the root itself is the mover.
            Node* parent = mover;
            parent->SetPositionAndRotation(Vec3{3.1f, -1.3f, 2.7f}, under == Under::TurnedParent ? Quat::Euler(0, 30, 0) : Quat::Identity());
            mover = parent->AddChild("mover");
        }
        // A pitch of its own gives a locked X angle something to keep.
        mover->SetRotation(Quat::Euler(17, 0, 0));
        Node* seat = mover->AddChild("seat");
        // The offset points along all three axes, so a wrong rotation of the mover also shifts the
        // seat.
        seat->SetLocalPosition(Vec3{0.5f, 1.25f, -0.75f});
        auto* follower = mover->AddComponent<PathFollower>();
        follower->SetDeferPlacement(defer);
        follower->SetSpeed(7);
        // A closed loop keeps the mover walking however many steps a test takes.
        follower->SetLoop(PathLoop::Loop);
        follower->SetCloseLoop(true);
        follower->SetOrientation(orientation, locks);
        follower->SetPath("Bends");
        // Stepped by the test alone, not by the frame pass.
        follower->SetEnabled(false);
        return {mover, seat, follower};
    }
};

TEST_F(DeferredPlacementTest, AnyReaderFindsTheNodeWherePlacingAtOnceLeavesIt) {
    struct Case {
        const char* name;
        PathOrientation orientation;
        int locks;
        // Whether the lazy mover is expected to leave its placement owed; an upright blended turn
        // is placed at once.
        bool defers;
    };
    const Case cases[] = {
        {"still", PathOrientation::None, LOCK_NONE, true},
        {"facing", PathOrientation::FaceAlongPath, LOCK_NONE, true},
        {"upright facing", PathOrientation::FaceAlongPath, LOCK_X, true},
        {"blended turn", PathOrientation::WayPointRotation, LOCK_NONE, true},
        {"upright blended turn", PathOrientation::WayPointRotation, LOCK_X, false},
    };
    for (const Case& c : cases) {
        for (const Under under : {Under::TurnedParent, Under::ShiftedParent, Under::Nothing}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(static_cast<int>(under));
            const Mover eager = Make("eager", false, c.orientation, c.locks, under);
            const Mover lazy = Make("lazy", true, c.orientation, c.locks, under);
            int owed = 0, stillOwed = 0;
            // The steps add up to about 17 seconds, which is more than three laps at speed 7.
            for (int step = 0; step < 240; ++step) {
                // Step lengths vary from 0.021 to 0.125 seconds, so way points are passed at
                // different places within a step.
                const float dt = 0.021f + 0.013f * static_cast<float>(step % 9);
                eager.follower->Advance(dt);
                lazy.follower->Advance(dt);
                // Asked before anything is read, because a read may settle what is owed.
                if (lazy.node->PlacementOwedBy(lazy.follower)) ++owed;
                if (step % 7 == 3) {
                    // A reader of the position alone, as a slider asking its height.
                    EXPECT_EQ(lazy.node->Position(), eager.node->Position()) << step;
                    if (lazy.node->PlacementOwedBy(lazy.follower)) ++stillOwed;
                }
                if (step % 17 == 5) {
                    // Written in the middle of a leg: the next facing is worked out from this pose.
                    const Quat pose = Quat::Euler(static_cast<float>(step % 40) - 25, 5, 0);
                    // Both movers get the same pose, so a lazy facing has to be worked out from
                    // the rotation that the eager one had at that moment.
                    eager.node->SetLocalRotation(pose);
                    lazy.node->SetLocalRotation(pose);
                }
                // Read seldom, so that legs go by with the lazy node unread.
                if (step % 23 != 22) continue;
                SCOPED_TRACE(step);
                // The seat is read before its node: reading a child must bring the placement owed
                // above it up to date.
                EXPECT_EQ(lazy.seat->Position(), eager.seat->Position());
                EXPECT_EQ(lazy.seat->Rotation(), eager.seat->Rotation());
                EXPECT_EQ(lazy.node->LocalPosition(), eager.node->LocalPosition());
                EXPECT_EQ(lazy.node->LocalRotation(), eager.node->LocalRotation());
            }
            // Without this, a follower that never defers would pass every comparison.
            EXPECT_EQ(owed > 0, c.defers) << owed;
            EXPECT_EQ(stillOwed > 0, c.defers) << "reading the position leaves the turn owed";
            // The pair has gone past its first leg, so the equal results do not come from standing
            // still.
            EXPECT_GT(eager.follower->CurrentPoint(), 0);
            Scene::Get().Reset();
        }
    }
}

TEST_F(DeferredPlacementTest, ANodeOwedItsPlacementIsPlacedBeforeItChangesHands) {
    struct Case {
        const char* name;
        // Makes the change and returns the local position that results from it.
        std::function<Vec3(Mover&)> change;
    };
    const Case cases[] = {
        {"re-parented", [](Mover& m) {
             m.node->SetParent(Scene::Get().CreateRoot("elsewhere"));
             return m.node->LocalPosition();
         }},
        {"cloned", [](Mover& m) { return m.node->Clone()->LocalPosition(); }},
        {"its follower destroyed", [this](Mover& m) {
             m.follower->Destroy();
             // The frame carries out the destruction. It moves neither mover, as both followers
             // were disabled when they were made.
             Frame();
             return m.node->LocalPosition();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mover eager = Make("eager", false, PathOrientation::WayPointRotation, LOCK_NONE);
        Mover lazy = Make("lazy", true, PathOrientation::WayPointRotation, LOCK_NONE);
        // Three steps cover 1.05 units, which is still on the first leg of about 5.1.
        for (int step = 0; step < 3; ++step) {
            eager.follower->Advance(0.05f);
            lazy.follower->Advance(0.05f);
        }
        // The change must meet a placement that is really owed, or the comparison would prove
        // nothing.
        ASSERT_TRUE(lazy.node->PlacementOwedBy(lazy.follower));
        // The eager mover goes through the same change first and supplies the expected position.
        const Vec3 expected = c.change(eager);
        EXPECT_EQ(c.change(lazy), expected);
        EXPECT_FALSE(lazy.node->PlacementOwedBy(lazy.follower));
        Scene::Get().Reset();
    }
}

}  // namespace
}  // namespace sp
