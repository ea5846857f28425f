/*
 * Runs frames over small test components and checks when their routines resume, pause and end
 * relative to Update. Tapper writes its updates and resumes into one event list, so a single
 * comparison covers the order of both. FrameGuard counts the routines that have been torn down,
 * which shows an ending that leaves no event. Within a frame the updates come first, then the
 * routines in the order their components were added. Disabling a component only pauses its
 * routines, while deactivating its node or destroying either one ends them.
 */
#include "platform/scene/Component.h"

#include "support/FreshRunTest.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

using Events = std::vector<std::string>;

// Lives as a local inside a coroutine, so its destructor runs when the routine's frame is torn
// down, even if the body never reaches its end. It exists only once the body has begun: tests that
// expect a count before any frame has run therefore rely on StartRoutine running the routine up to
// its first co_await.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

// Notes its Updates and, through Tap, the resumes of its routines in the same list.
struct Tapper : Component {
    Tapper(Events* events, std::string name) : events(events), name(std::move(name)) {}
    void Update() override { events->push_back(name + ".Update"); }
    // Loops forever, so it ends only from outside. The wait comes before the push, which keeps
    // starting the routine from recording a tap.
    Routine Tap(int* destroyed) {
        FrameGuard guard{destroyed};
        for (;;) {
            co_await NextFrame{};
            events->push_back(name + ".tap");
        }
    }
    Events* events;
    std::string name;
};

class ComponentTest : public FreshRunTest {
protected:
    Events events;
    int destroyed = 0;
};

TEST_F(ComponentTest, RoutinesResumeAfterEveryUpdateOfTheFrame) {
    Node* root = Scene::Get().CreateRoot("root");
    Tapper* first = root->AddComponent<Tapper>(&events, "a");
    root->AddComponent<Tapper>(&events, "b");
    first->StartRoutine(first->Tap(&destroyed));
    RunFrames(2);
    // The routine of a waits for b's Update as well, and one started before the first frame
    // already resumes in that frame.
    EXPECT_EQ(events, Events({"a.Update", "b.Update", "a.tap", "a.Update", "b.Update", "a.tap"}));
}

TEST_F(ComponentTest, RoutineStartedInUpdateResumesNextFrame) {
    Node* root = Scene::Get().CreateRoot("root");
    struct Starter : Tapper {
        using Tapper::Tapper;
        void Update() override {
            Tapper::Update();
            // Valid() is true once the routine is accepted, so later updates don't start another.
            if (!started) started = StartRoutine(Tap(destroyed)).Valid();
        }
        int* destroyed = nullptr;
        bool started = false;
    };
    Starter* starter = root->AddComponent<Starter>(&events, "s");
    starter->destroyed = &destroyed;
    RunFrames(2);
    // Two frames give only one tap: the routine started during the first frame's Update must not
    // resume in that same frame.
    EXPECT_EQ(events, Events({"s.Update", "s.Update", "s.tap"}));
}

TEST_F(ComponentTest, RoutinesOfAComponentWithoutUpdateKeepTheOrderAdded) {
    // No Start or Update of its own, so it is outside the frame pass until its first routine.
    struct Quiet : Component {
        Routine Tap(Events* events) {
            for (;;) {
                co_await NextFrame{};
                events->push_back("quiet.tap");
            }
        }
    };
    // Starts the quiet component's routine from inside the frame pass, then taps along.
    struct Starter : Tapper {
        using Tapper::Tapper;
        void Update() override {
            Tapper::Update();
            if (quiet && quiet->StartRoutine(quiet->Tap(events)).Valid()) StartRoutine(Tap(destroyed));
            // Cleared so that both routines are started in the first frame only.
            quiet = nullptr;
        }
        Quiet* quiet = nullptr;
        int* destroyed = nullptr;
    };
    Node* root = Scene::Get().CreateRoot("root");
    Quiet* quiet = root->AddComponent<Quiet>();
    Starter* starter = root->AddComponent<Starter>(&events, "s");
    starter->quiet = quiet;
    starter->destroyed = &destroyed;
    RunFrames(2);
    // The quiet component was added first, so its routine resumes first; s is updated once a frame.
    EXPECT_EQ(events, Events({"s.Update", "s.Update", "quiet.tap", "s.tap"}));
}

TEST_F(ComponentTest, ComponentWhoseRoutinesEndedComesBackInItsPlace) {
    struct Quiet : Component {
        explicit Quiet(Events* events) : events(events) {}
        // Ends after a single resume, which leaves the component without any routine.
        Routine Once() {
            co_await NextFrame{};
            events->push_back("quiet.once");
        }
        Events* events;
    };
    Node* root = Scene::Get().CreateRoot("root");
    Quiet* quiet = root->AddComponent<Quiet>(&events);
    Tapper* tapper = root->AddComponent<Tapper>(&events, "t");
    quiet->StartRoutine(quiet->Once());
    tapper->StartRoutine(tapper->Tap(&destroyed));
    // The first frame finishes Once; the other two pass with the quiet component having nothing to
    // run.
    RunFrames(3);
    // Its one routine has ended for frames; a new one still resumes before the later component's.
    quiet->StartRoutine(quiet->Once());
    // Drops what the first three frames recorded, so only the order within the next frame is
    // compared.
    events.clear();
    RunFrames(1);
    EXPECT_EQ(events, Events({"t.Update", "quiet.once", "t.tap"}));
}

TEST_F(ComponentTest, DisabledComponentPausesItsRoutines) {
    Node* root = Scene::Get().CreateRoot("root");
    Tapper* tapper = root->AddComponent<Tapper>(&events, "t");
    tapper->StartRoutine(tapper->Tap(&destroyed));
    tapper->SetEnabled(false);
    // Neither Update nor the routine may run in this frame; the single pair of events comes from
    // the next one.
    Frame();
    tapper->SetEnabled(true);
    Frame();
    EXPECT_EQ(events, Events({"t.Update", "t.tap"}));
    // The paused routine was kept, not ended and started again.
    EXPECT_EQ(destroyed, 0);
}

TEST_F(ComponentTest, DeactivatingAnAncestorEndsRoutinesAtOnce) {
    Node* root = Scene::Get().CreateRoot("root");
    Tapper* tapper = root->AddChild("child")->AddComponent<Tapper>(&events, "t");
    tapper->StartRoutine(tapper->Tap(&destroyed));
    root->SetActive(false);
    // Checked with no frame in between, so the routine must end inside SetActive, even though it
    // was called on the parent.
    EXPECT_EQ(destroyed, 1);
    // Activating again brings back Update but not the ended routine.
    root->SetActive(true);
    Frame();
    EXPECT_EQ(events, Events({"t.Update"}));
}

TEST_F(ComponentTest, MovingUnderAnInactiveNodeEndsRoutinesByTheNextFrame) {
    Node* hidden = Scene::Get().CreateRoot("hidden");
    hidden->SetActive(false);
    Tapper* tapper = Scene::Get().CreateRoot("node")->AddComponent<Tapper>(&events, "t");
    tapper->StartRoutine(tapper->Tap(&destroyed));
    tapper->GetNode()->SetParent(hidden);
    // Unlike SetActive, a move under an inactive node is only required to end the routine by the
    // time a frame has run. Neither an update nor a tap may slip in.
    Frame();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ComponentTest, DestroyedComponentsRoutinesEndWithIt) {
    Node* root = Scene::Get().CreateRoot("root");
    Tapper* byComponent = root->AddComponent<Tapper>(&events, "c");
    Tapper* byNode = root->AddChild("child")->AddComponent<Tapper>(&events, "n");
    byComponent->StartRoutine(byComponent->Tap(&destroyed));
    byNode->StartRoutine(byNode->Tap(&destroyed));
    // Two ways to go: the component alone, and the node that carries one. Both come before the
    // frame, so neither component may be updated or resumed in it.
    byComponent->Destroy();
    byNode->GetNode()->Destroy();
    Frame();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(ComponentTest, StartingOnAnInactiveNodeIsRefused) {
    LogCapture log;
    Node* root = Scene::Get().CreateRoot("root");
    Tapper* tapper = root->AddComponent<Tapper>(&events, "t");
    root->SetActive(false);
    // The name given here is the one the warning quotes.
    const RoutineHandle handle = tapper->StartRoutine(tapper->Tap(&destroyed), "tap");
    EXPECT_FALSE(handle.Valid());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Routine tap not started: node root is inactive"));
}

TEST_F(ComponentTest, StopRoutineByHandleObjectAndName) {
    Node* root = Scene::Get().CreateRoot("root");
    Tapper* tapper = root->AddComponent<Tapper>(&events, "t");
    const RoutineHandle byHandle = tapper->StartRoutine(tapper->Tap(&destroyed));
    // Kept by the test so the same object can be used later to stop the routine.
    const Routine byObject = tapper->Tap(&destroyed);
    tapper->StartRoutine(byObject);
    tapper->StartRoutine(tapper->Tap(&destroyed), "named");
    // Has no name and no kept handle, so it has to survive the three single stops and fall to
    // StopAllRoutines.
    tapper->StartRoutine(tapper->Tap(&destroyed));

    tapper->StopRoutine(byHandle);
    tapper->StopRoutine(byObject);
    tapper->StopRoutine("named");
    // Each stop takes effect at once, without a frame, and byObject's routine is torn down
    // although the test still holds the object.
    EXPECT_EQ(destroyed, 3);
    tapper->StopAllRoutines();
    EXPECT_EQ(destroyed, 4);
}

}  // namespace
}  // namespace sp
