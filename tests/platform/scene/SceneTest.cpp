/*
 * Checks when the scene calls a component's life events and in which order, above all while
 * components come, go, rest or wake during a frame. Probes write each event as "name.Event" into
 * one list, the test runs frames, and the list is compared whole, so a missing, extra or misplaced
 * call fails alike. Awake is written as soon as a component is added, so most tests clear the list
 * after building their tree. A probe's onUpdate hook lets a test change the tree from inside the
 * update pass.
 */
#include "platform/scene/Scene.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

using Events = std::vector<std::string>;

// Writes each life event it sees into a shared list.
struct Probe : Component {
    // The list is not owned. It has to outlive the probe, which still writes to it in OnDestroy.
    Probe(Events* events, std::string name) : events(events), name(std::move(name)) {}
    void Awake() override { events->push_back(name + ".Awake"); }
    void Start() override { events->push_back(name + ".Start"); }
    void Update() override {
        events->push_back(name + ".Update");
        // Runs after the entry is written, so whatever the hook causes appears behind this probe's
        // own Update. The check is needed because calling an empty std::function throws.
        if (onUpdate) onUpdate();
    }
    void OnApplicationPause(bool paused) override { events->push_back(name + (paused ? ".Pause" : ".Resume")); }
    void OnDestroy() override { events->push_back(name + ".OnDestroy"); }
    Events* events;
    std::string name;
    std::function<void()> onUpdate;
};

class SceneTest : public FreshRunTest {
protected:
    Events events;
};

// The order is that of adding components, not of creating nodes: b1 comes before a1 although node
// a is older. Each Start comes right before that component's own first Update, not in a separate
// round for all of them.
TEST_F(SceneTest, StartRunsOnceBeforeTheFirstUpdateInTheOrderAdded) {
    Node* a = Scene::Get().CreateRoot("a");
    Node* b = Scene::Get().CreateRoot("b");
    b->AddComponent<Probe>(&events, "b1");
    a->AddComponent<Probe>(&events, "a1");
    RunFrames(2);
    EXPECT_EQ(events, Events({"b1.Awake", "a1.Awake", "b1.Start", "b1.Update", "a1.Start", "a1.Update", "b1.Update",
                              "a1.Update"}));
}

TEST_F(SceneTest, ComponentAddedDuringAFrameStartsOnTheNext) {
    Node* root = Scene::Get().CreateRoot("root");
    Probe* spawner = root->AddComponent<Probe>(&events, "spawner");
    spawner->onUpdate = [&] {
        root->AddChild("late")->AddComponent<Probe>(&events, "late");
        // Without this the second frame would add another "late". It stands last because it
        // destroys the running lambda together with its captures.
        spawner->onUpdate = nullptr;
    };
    Frame();
    // Awake comes at once, in the middle of the frame, while Start waits for the next one.
    EXPECT_EQ(events.back(), "late.Awake");
    events.clear();
    Frame();
    EXPECT_EQ(events, Events({"spawner.Update", "late.Start", "late.Update"}));
}

TEST_F(SceneTest, DisabledOrInactiveComponentsAreNotUpdatedNorStarted) {
    Node* root = Scene::Get().CreateRoot("root");
    Probe* off = root->AddComponent<Probe>(&events, "off");
    Node* hidden = root->AddChild("hidden");
    hidden->AddComponent<Probe>(&events, "hidden");
    off->SetEnabled(false);
    hidden->SetActive(false);
    events.clear();
    Frame();
    EXPECT_TRUE(events.empty());
    off->SetEnabled(true);
    Frame();
    // Start was put off, not lost: it comes in the first frame in which the component is enabled.
    // The hidden one still waits.
    EXPECT_EQ(events, Events({"off.Start", "off.Update"}));
}

TEST_F(SceneTest, NodeDestroyedMidFrameStopsUpdatingAndIsRemovedAtFrameEnd) {
    Node* root = Scene::Get().CreateRoot("root");
    Node* victim = root->AddChild("victim");
    Probe* killer = root->AddComponent<Probe>(&events, "killer");
    victim->AddComponent<Probe>(&events, "victim");
    // The killer was added first, so the victim is marked before its turn in this same frame. It
    // gets neither Start nor Update, but still its OnDestroy when the frame ends.
    killer->onUpdate = [&] { victim->Destroy(); };
    events.clear();

    Frame();

    EXPECT_EQ(events, Events({"killer.Start", "killer.Update", "victim.OnDestroy"}));
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(Scene::Get().FindComponent<Probe>(), killer);
}

TEST_F(SceneTest, OnDestroyRunsOnceHoweverTheComponentGoes) {
    Node* root = Scene::Get().CreateRoot("root");
    Probe* both = root->AddChild("both")->AddComponent<Probe>(&events, "both");
    Probe* alone = root->AddComponent<Probe>(&events, "alone");
    root->AddChild("kept")->AddComponent<Probe>(&events, "kept");
    both->Destroy();
    // Marks the node of a component that is already marked, so the flush could reach it by two
    // ways and must still call OnDestroy just once.
    both->GetNode()->Destroy();
    alone->Destroy();
    events.clear();

    Scene::Get().FlushDestroyed();
    // The root's component comes before the child's although it was marked last, so the order is
    // not that of the Destroy calls.
    EXPECT_EQ(events, Events({"alone.OnDestroy", "both.OnDestroy"}));
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);

    events.clear();
    Scene::Get().Reset();
    EXPECT_EQ(events, Events({"kept.OnDestroy"}));
    EXPECT_TRUE(Scene::Get().Roots().empty());
}

TEST_F(SceneTest, ApplicationEventsReachActiveEnabledComponents) {
    Node* root = Scene::Get().CreateRoot("root");
    root->AddComponent<Probe>(&events, "on");
    root->AddComponent<Probe>(&events, "off")->SetEnabled(false);
    events.clear();
    // No frame has run, so the event reaches a component that has not had its Start yet.
    Scene::Get().SendApplicationPause(true);
    Scene::Get().SendApplicationPause(false);
    EXPECT_EQ(events, Events({"on.Pause", "on.Resume"}));
}

TEST_F(SceneTest, FindStartsAtARootByName) {
    Scene::Get().CreateRoot("ui")->AddChild("MainWindow");
    Node* park = Scene::Get().CreateRoot("park");
    Node* lift = park->AddChild("Lift");
    EXPECT_EQ(Scene::Get().Find("park/Lift"), lift);
    EXPECT_EQ(Scene::Get().Find("park"), park);
    // The first name fixes the root, and the search does not pass on to the Lift under the other
    // root.
    EXPECT_EQ(Scene::Get().Find("ui/Lift"), nullptr);
    EXPECT_EQ(Scene::Get().Find("nowhere"), nullptr);
}

TEST_F(SceneTest, WhatWasDestroyedGoesAtFrameEndWhereverItHasMovedSince) {
    Node* a = Scene::Get().CreateRoot("a");
    Node* b = Scene::Get().CreateRoot("b");
    Node* deep = a->AddChild("x")->AddChild("y");
    deep->AddComponent<Probe>(&events, "deep");
    Node* moved = a->AddChild("moved");
    moved->AddChild("inner")->AddComponent<Probe>(&events, "inner");
    Frame();
    events.clear();

    deep->GetComponent<Probe>()->Destroy();
    moved->Destroy();
    // Moved after being marked, so the end of the frame has to find it under b and not where it
    // was destroyed. Of a's children only x is left.
    moved->SetParent(b);
    Frame();
    EXPECT_EQ(events, Events({"deep.OnDestroy", "inner.OnDestroy"}));
    EXPECT_EQ(deep->Components().size(), 0u);
    EXPECT_EQ(b->ChildCount(), 0u);
    EXPECT_EQ(a->ChildCount(), 1u);
}

TEST_F(SceneTest, ManyDestroyedComponentsDoNotDisturbTheUpdateOrder) {
    // Enough churn to compact the update list.
    Node* root = Scene::Get().CreateRoot("root");
    root->AddComponent<Probe>(&events, "first");
    // Plain components fill the space between the two probes, so removing them leaves a long gap
    // that has to close without swapping first and last.
    for (int i = 0; i < 200; ++i) root->AddChild("tmp")->AddComponent<Component>();
    root->AddComponent<Probe>(&events, "last");
    // Destroy only marks, so the count and the indexes stay the same while this loop runs.
    for (std::size_t i = 0; i < root->ChildCount(); ++i) root->Child(i)->Destroy();
    Frame();
    events.clear();
    Frame();
    EXPECT_EQ(events, Events({"first.Update", "last.Update"}));
}

TEST_F(SceneTest, UpdatersLeavingDuringThePassKeepTheOrderOfTheRest) {
    // Starts once, then its first Update is the base one and it leaves the pass.
    struct StartsOnly : Component {
        explicit StartsOnly(Events* events) : events(events) {}
        void Start() override { events->push_back("once.Start"); }
        Events* events;
    };
    Node* root = Scene::Get().CreateRoot("root");
    Probe* first = root->AddComponent<Probe>(&events, "first");
    root->AddComponent<StartsOnly>(&events);
    Node* freed = root->AddChild("freed");
    freed->AddComponent<Probe>(&events, "freed");
    root->AddComponent<StartsOnly>(&events);
    root->AddComponent<Probe>(&events, "last");
    // Frees a node outright in the middle of the pass; its entry must not be reached.
    first->onUpdate = [&] {
        // Detach hands over ownership and reset deletes the node on the spot, unlike Destroy,
        // which waits for the end of the frame. That is why freed.OnDestroy appears in the middle
        // of the log.
        freed->Detach().reset();
        root->AddChild("late")->AddComponent<Probe>(&events, "late");
        first->onUpdate = nullptr;
    };
    events.clear();
    Frame();
    EXPECT_EQ(events, Events({"first.Start", "first.Update", "freed.OnDestroy", "late.Awake", "once.Start", "once.Start",
                              "last.Start", "last.Update"}));
    events.clear();
    RunFrames(2);
    // The late component keeps its place at the end, behind last, although entries before it have
    // left. Its Start falls in the first of these two frames.
    EXPECT_EQ(events, Events({"first.Update", "last.Update", "late.Start", "late.Update", "first.Update",
                              "last.Update", "late.Update"}));
}

TEST_F(SceneTest, AnIdleComponentIsPassedOverUntilItWakesInItsPlace) {
    struct Sleeper : Probe {
        using Probe::Probe;
        // Lets the test call SetUpdateIdle from outside the component.
        void Idle(bool idle) { SetUpdateIdle(idle); }
    };
    Node* root = Scene::Get().CreateRoot("root");
    Probe* first = root->AddComponent<Probe>(&events, "first");
    Sleeper* sleeper = root->AddComponent<Sleeper>(&events, "sleeper");
    root->AddComponent<Probe>(&events, "last");
    // Idle before its first frame, so its Start is held back as well and comes together with its
    // first Update after waking.
    sleeper->Idle(true);
    events.clear();
    Frame();
    EXPECT_EQ(events, Events({"first.Start", "first.Update", "last.Start", "last.Update"}));
    // Woken by a component before it in the same frame, it runs in its own turn.
    first->onUpdate = [&] { sleeper->Idle(false); };
    events.clear();
    Frame();
    EXPECT_EQ(events, Events({"first.Update", "sleeper.Start", "sleeper.Update", "last.Update"}));
}

// The pass reads each entry's state in its turn: a change made earlier in the frame counts at
// once, one made after its turn from the next frame, and so after the list was closed up too.
TEST_F(SceneTest, AComponentIdledOrWokenDuringThePassRunsByItsStateInItsTurn) {
    struct Sleeper : Probe {
        using Probe::Probe;
        void Idle(bool idle) { SetUpdateIdle(idle); }
    };
    // How the sleeper is put to rest and woken: idled, disabled, or the node above its own
    // switched off.
    enum class By { Idling, Disabling, SwitchingOff };
    struct Case {
        const char* name;
        bool idleBefore;
        bool changedByFirst;  // else by the last component, after the sleeper's turn
        bool compact;         // the list is compacted before the frame of the change
        By by;
        // What the frame with the change must log. For "idled after its turn" the sleeper has
        // already run when last puts it to rest, so its Update is still there; for "woken after
        // its turn" it has been passed over and waits for the next frame.
        Events secondFrame;
    };
    const Case cases[] = {
        {"idled before its turn", false, true, false, By::Idling, {"first.Update", "last.Update"}},
        {"idled after its turn", false, false, false, By::Idling, {"first.Update", "sleeper.Update", "last.Update"}},
        {"woken after its turn", true, false, false, By::Idling, {"first.Update", "last.Update"}},
        {"idled before its turn, list compacted", false, true, true, By::Idling, {"first.Update", "last.Update"}},
        {"woken before its turn, list compacted", true, true, true, By::Idling, {"first.Update", "sleeper.Update", "last.Update"}},
        {"disabled before its turn", false, true, false, By::Disabling, {"first.Update", "last.Update"}},
        {"enabled before its turn", true, true, false, By::Disabling, {"first.Update", "sleeper.Update", "last.Update"}},
        {"enabled after its turn", true, false, true, By::Disabling, {"first.Update", "last.Update"}},
        {"switched off before its turn", false, true, false, By::SwitchingOff, {"first.Update", "last.Update"}},
        {"switched on before its turn", true, true, true, By::SwitchingOff, {"first.Update", "sleeper.Update", "last.Update"}},
        {"switched on after its turn", true, false, false, By::SwitchingOff, {"first.Update", "last.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the events of the component ahead, so they do not mix with the compared list. It
        // must live until the reset below, as that component writes its OnDestroy here if it still
        // exists.
        Events elsewhere;
        // Added before all the others, so its entry comes first and its removal shifts each of
        // theirs.
        Node* ahead = Scene::Get().CreateRoot("ahead");
        ahead->AddComponent<Probe>(&elsewhere, "ahead");
        Node* root = Scene::Get().CreateRoot("root");
        Probe* first = root->AddComponent<Probe>(&events, "first");
        Node* seat = root->AddChild("seat");
        Sleeper* sleeper = seat->AddChild("sleeper")->AddComponent<Sleeper>(&events, "sleeper");
        Probe* last = root->AddComponent<Probe>(&events, "last");
        // Its removal at the frame's end closes up the list, moving every entry after it.
        if (c.compact) ahead->Destroy();
        // Lets everyone start while awake, so the second frame logs only updates. It also removes
        // the node ahead where the case asks for it.
        Frame();
        auto rest = [&c, sleeper, seat](bool rest) {
            switch (c.by) {
                case By::Idling: return sleeper->Idle(rest);
                case By::Disabling: return sleeper->SetEnabled(!rest);
                // Switches the parent, so the sleeper's own flag and its node's flag stay on and
                // the pass has to take the ancestors into account.
                case By::SwitchingOff: return seat->SetActive(!rest);
            }
        };
        // Sets the state before the frame of the change; the hook below then flips it from inside
        // the pass.
        rest(c.idleBefore);
        (c.changedByFirst ? first : last)->onUpdate = [&rest, &c] { rest(!c.idleBefore); };
        events.clear();
        Frame();
        EXPECT_EQ(events, c.secondFrame);
        Scene::Get().Reset();
    }
}

// A node kept outside the scene outlives a reset; its components must not reach into the lists
// the next run fills.
TEST_F(SceneTest, AComponentOfANodeKeptAcrossAResetLeavesTheNextRunAlone) {
    Events elsewhere;
    // Made without the scene and owned by the test, so the reset does not delete it.
    auto kept = std::make_unique<Node>("kept");
    Probe* old = kept->AddComponent<Probe>(&elsewhere, "old");
    Scene::Get().Reset();
    // The first component added after the reset, as old was the first before it. A place in the
    // list remembered by old would now be this one's.
    Scene::Get().CreateRoot("root")->AddComponent<Probe>(&events, "new");
    // Disabling and then deleting are two ways in which old could still reach the lists. Neither
    // may stop or remove the new component.
    old->SetEnabled(false);
    kept.reset();
    events.clear();
    Frame();
    EXPECT_EQ(events, Events({"new.Start", "new.Update"}));
}

}  // namespace
}  // namespace sp
