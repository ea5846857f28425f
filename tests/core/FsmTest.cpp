/*
 * Pins down the state machine's order of calls, its event handling and the exact text of its
 * errors. The states write each call they get into the log of their owner, the Visitor, so a test
 * acts on the machine and then compares the whole log. TakeLog empties the log as it reads it,
 * which lets a test drop the set-up calls and look only at what follows. MessageOf does the same
 * job for errors, turning a thrown TavrelException into its text.
 */
#include "core/Fsm.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sp {
namespace fsmtest {

using Log = std::vector<std::string>;

struct Visitor {
    Log log;
};

// Records every notification in the owner's log as "<State>.<Operation>".
class RecordingState : public FsmState<Visitor> {
public:
    explicit RecordingState(std::string name) : name_(std::move(name)) {}

    void OnInit(Ifsm<Visitor>& fsm) override { Record(fsm, "OnInit"); }
    void OnEnter(Ifsm<Visitor>& fsm) override { Record(fsm, "OnEnter"); }
    void OnUpdate(Ifsm<Visitor>& fsm) override { Record(fsm, "OnUpdate"); }
    // The flag goes into the text, so the log tells a change of state from a shutdown.
    void OnLeave(Ifsm<Visitor>& fsm, bool isShutDown) override {
        Record(fsm, isShutDown ? "OnLeave(true)" : "OnLeave(false)");
    }
    void OnDestroy(Ifsm<Visitor>& fsm) override { Record(fsm, "OnDestroy"); }

    // Needs a std::string sender and int data: any_cast throws on anything else, so an event fired
    // at this handler must carry both.
    void OnFirst(Ifsm<Visitor>& fsm, const std::any& sender, const std::any& userData) {
        Record(fsm, "first " + std::any_cast<std::string>(sender) + " " + std::to_string(std::any_cast<int>(userData)));
    }
    // Ignores both arguments and can therefore be fired with empty ones.
    void OnSecond(Ifsm<Visitor>& fsm, const std::any&, const std::any&) { Record(fsm, "second"); }
    void OnFail(Ifsm<Visitor>&, const std::any&, const std::any&) { throw std::runtime_error("handler failed"); }

    // Builds a new handler on every call. Unsubscribing with a second one still works, because
    // handlers are matched by object and method.
    Handler First() { return Handler::Of(this, &RecordingState::OnFirst); }
    Handler Second() { return Handler::Of(this, &RecordingState::OnSecond); }

private:
    void Record(Ifsm<Visitor>& fsm, const std::string& what) { fsm.Owner().log.push_back(name_ + "." + what); }

    std::string name_;
};

struct Idle : RecordingState {
    Idle() : RecordingState("Idle") {}
};
struct Walk : RecordingState {
    Walk() : RecordingState("Walk") {}
};
struct Swim : RecordingState {
    Swim() : RecordingState("Swim") {}
};
// No per-frame work: it records its enterings only.
struct Wait : FsmState<Visitor> {
    // Does not call Record, since it derives straight from FsmState. Its OnInit and OnLeave
    // therefore never show in a log.
    void OnEnter(Ifsm<Visitor>& fsm) override { fsm.Owner().log.push_back("Wait.OnEnter"); }
};
// A class with no link to FsmState, for the checks that refuse a type which is not a state.
struct NotAState {
    virtual ~NotAState() = default;
};
struct Stranger {};
// A real state, but of another owner type; a Visitor machine must refuse it just like a non-state.
struct StrangerState : FsmState<Stranger> {};

constexpr int CLICK = 2;

class FsmTest : public ::testing::Test {
protected:
    // The machine takes over the states but only points at visitor. The tests hold the machine in
    // a local variable, so it is gone before the fixture's visitor is.
    std::unique_ptr<Fsm<Visitor>> Make(std::string name = "walker") {
        return std::make_unique<Fsm<Visitor>>(std::move(name), &visitor,
                                              FsmStates<Visitor>(std::make_unique<Idle>(), std::make_unique<Walk>()));
    }
    // Returns the log and leaves it empty, so the next call shows only what was added since.
    Log TakeLog() { return std::exchange(visitor.log, {}); }

    Visitor visitor;
};

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TavrelException& error) {
        return error.what();
    }
    // Returned when nothing was thrown, so a missing error shows up as a wrong message. An
    // exception of another type is not caught here and fails the test.
    return "<no TavrelException>";
}

TEST_F(FsmTest, ConstructionErrors) {
    // The full machine name is the owner type, then a dot and the given name; without a name the
    // dot goes too, as the two duplicate cases show.
    const struct {
        const char* what;
        std::function<void()> build;
        std::string message;
    } cases[] = {
        {"no owner", [] { Fsm<Visitor>("", nullptr, FsmStates<Visitor>(std::make_unique<Idle>())); },
         "FSM owner is invalid"},
        {"no states", [this] { Fsm<Visitor>("", &visitor, {}); }, "FSM states is invalid"},
        {"missing entry",
         [this] { Fsm<Visitor>("", &visitor, FsmStates<Visitor>(std::make_unique<Idle>(), std::unique_ptr<Walk>())); },
         "FSM states is invalid"},
        {"duplicate, named machine",
         [this] {
             // The third entry repeats the type of the first, and one type can be held only once.
             Fsm<Visitor>("walker", &visitor,
                          FsmStates<Visitor>(std::make_unique<Idle>(), std::make_unique<Walk>(), std::make_unique<Idle>()));
         },
         "FSM:'sp.fsmtest.Visitor.walker' state:'sp.fsmtest.Idle' is already exist!"},
        {"duplicate, unnamed machine",
         [this] { Fsm<Visitor>("", &visitor, FsmStates<Visitor>(std::make_unique<Walk>(), std::make_unique<Walk>())); },
         "FSM:'sp.fsmtest.Visitor' state:'sp.fsmtest.Walk' is already exist!"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.build), c.message) << c.what;
}

TEST_F(FsmTest, StatesBeforeAFailingEntryAreAlreadyInitialised) {
    EXPECT_THROW(Fsm<Visitor>("", &visitor,
                              FsmStates<Visitor>(std::make_unique<Idle>(), std::make_unique<Walk>(), std::make_unique<Idle>())),
                 TavrelException);
    // States are initialised one by one as they are added, so two were done when the third failed.
    // No OnDestroy follows for them.
    EXPECT_EQ(TakeLog(), (Log{"Idle.OnInit", "Walk.OnInit"}));
}

TEST_F(FsmTest, MisuseMessages) {
    // The texts are compared in full, down to small differences: a null type gives "(null)" from
    // Start and HasState but not from GetState.
    const struct {
        const char* what;
        std::function<void(Fsm<Visitor>&)> action;
        std::string message;
    } cases[] = {
        {"Start no type", [](auto& fsm) { fsm.Start(nullptr); }, "State type is invalid (null)"},
        {"Start non-state", [](auto& fsm) { fsm.Start(&typeid(NotAState)); },
         "The state type 'sp.fsmtest.NotAState' is invalid!"},
        {"Start state of another owner", [](auto& fsm) { fsm.Start(&typeid(StrangerState)); },
         "The state type 'sp.fsmtest.StrangerState' is invalid!"},
        {"Start missing state", [](auto& fsm) { fsm.template Start<Swim>(); },
         "FSM: 'sp.fsmtest.Visitor.walker' state: 'sp.fsmtest.Swim' is not exist!"},
        {"Start twice",
         [](auto& fsm) {
             // The word template is needed because the lambda's parameter is auto, so the compiler
             // can't yet know that Start is a template.
             fsm.template Start<Idle>();
             fsm.template Start<Walk>();
         },
         "FSM is running ,can not start again"},
        {"GetState no type", [](auto& fsm) { fsm.GetState(nullptr); }, "State type is invalid"},
        {"GetState non-state", [](auto& fsm) { fsm.GetState(&typeid(int)); }, "The state type 'int' is invalid!"},
        {"GetState missing", [](auto& fsm) { fsm.GetState(&typeid(Swim)); },
         "FSM: 'sp.fsmtest.Visitor.walker' state: 'sp.fsmtest.Swim' is not exist!"},
        {"HasState no type", [](auto& fsm) { fsm.HasState(nullptr); }, "State type is invalid (null)"},
        {"HasState non-state", [](auto& fsm) { fsm.HasState(&typeid(NotAState)); },
         "The state type 'sp.fsmtest.NotAState' is invalid!"},
        {"FireEvent before Start", [](auto& fsm) { fsm.FireEvent({}, CLICK, {}); }, "Current state is invalid (null)"},
        {"ChangeState no type", [](auto& fsm) { fsm.ChangeState(nullptr); }, "The state to change is invalid (null)"},
        {"ChangeState before Start", [](auto& fsm) { fsm.template ChangeState<Walk>(); },
         "Current state is invalid (null)"},
        {"ChangeState non-state",
         [](auto& fsm) {
             // Started first, so that the error is about the type and not about a missing current
             // state.
             fsm.template Start<Idle>();
             fsm.ChangeState(&typeid(NotAState));
         },
         "The state type 'sp.fsmtest.NotAState' is invalid!"},
    };
    for (const auto& c : cases) {
        // A new machine for each case, since some cases leave theirs running.
        auto fsm = Make();
        EXPECT_EQ(MessageOf([&] { c.action(*fsm); }), c.message) << c.what;
    }
}

TEST_F(FsmTest, StartEntersAndUpdateTicksTheCurrentState) {
    auto fsm = Make();
    EXPECT_EQ(TakeLog(), (Log{"Idle.OnInit", "Walk.OnInit"}));
    EXPECT_FALSE(fsm->IsRunning());
    fsm->Update();  // not started: nothing to tick

    fsm->Start<Walk>();
    fsm->Update();

    // Nothing from the Update before Start, and no call at all for Idle, which was never current.
    EXPECT_EQ(TakeLog(), (Log{"Walk.OnEnter", "Walk.OnUpdate"}));
    EXPECT_TRUE(fsm->IsRunning());
    EXPECT_EQ(fsm->CurrentStateName(), "sp.fsmtest.Walk");
    EXPECT_EQ(fsm->Name(), "walker");
    EXPECT_EQ(fsm->OwnerType(), typeid(Visitor));
    EXPECT_EQ(&fsm->Owner(), &visitor);
    // Counts the states held, not those visited.
    EXPECT_EQ(fsm->FsmStateCount(), 2);
}

TEST_F(FsmTest, RunTimeTypesReachTheSameStatesAsTemplates) {
    auto fsm = Make();

    EXPECT_TRUE(fsm->HasState(&typeid(Walk)));
    // For a valid state type that the machine lacks, HasState answers false where GetState throws.
    EXPECT_FALSE(fsm->HasState(&typeid(Swim)));
    EXPECT_FALSE(fsm->HasState<Swim>());
    // Compares addresses: both ways must give the same object.
    EXPECT_EQ(&fsm->GetState(&typeid(Walk)), &fsm->GetState<Walk>());
    // The list keeps the order in which the states were passed in.
    EXPECT_EQ(fsm->GetAllStates(), (std::vector<FsmState<Visitor>*>{&fsm->GetState<Idle>(), &fsm->GetState<Walk>()}));

    fsm->Start(&typeid(Idle));
    EXPECT_EQ(fsm->CurrentStateName(), "sp.fsmtest.Idle");
}

TEST_F(FsmTest, ChangeStateLeavesThenEnters) {
    auto fsm = Make();
    fsm->Start<Idle>();
    TakeLog();

    fsm->ChangeState<Walk>();
    // Changing to the current state is not skipped: Walk is left and entered again.
    fsm->ChangeState<Walk>();

    EXPECT_EQ(TakeLog(), (Log{"Idle.OnLeave(false)", "Walk.OnEnter", "Walk.OnLeave(false)", "Walk.OnEnter"}));
    EXPECT_EQ(fsm->CurrentStateName(), "sp.fsmtest.Walk");
}

TEST_F(FsmTest, AStateWithoutPerFrameWorkLeavesTheOtherStatesTicking) {
    // Wait has no OnUpdate of its own, so this checks that updating it does nothing and that Walk
    // is still updated after each change.
    Fsm<Visitor> fsm("waiter", &visitor, FsmStates<Visitor>(std::make_unique<Wait>(), std::make_unique<Walk>()));
    fsm.Start<Wait>();
    for (int round = 0; round < 2; ++round) {
        fsm.Update();
        fsm.Update();
        fsm.Update();
        fsm.ChangeState<Walk>();
        fsm.Update();
        fsm.Update();
        fsm.ChangeState<Wait>();
    }
    // The three updates spent in Wait leave no entry. Each round adds five: Walk entered, two
    // updates, Walk left, Wait entered. With the two from set-up that makes twelve.
    EXPECT_EQ(TakeLog(), (Log{"Walk.OnInit", "Wait.OnEnter", "Walk.OnEnter", "Walk.OnUpdate", "Walk.OnUpdate",
                              "Walk.OnLeave(false)", "Wait.OnEnter", "Walk.OnEnter", "Walk.OnUpdate", "Walk.OnUpdate",
                              "Walk.OnLeave(false)", "Wait.OnEnter"}));
}

TEST_F(FsmTest, ChangeStateToAMissingStateFailsBeforeLeaving) {
    auto fsm = Make();
    fsm->Start<Idle>();
    TakeLog();

    EXPECT_THROW(fsm->ChangeState<Swim>(), TavrelException);

    // The target is looked up before the current state is told to leave, so a failed change alters
    // nothing.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(fsm->CurrentStateName(), "sp.fsmtest.Idle");
}

TEST_F(FsmTest, ShutDownLeavesTheCurrentStateBeforeDestroyingAny) {
    auto fsm = Make();
    fsm->Start<Walk>();
    TakeLog();

    fsm->ShutDown();

    // Walk is left first although Idle comes before it in the list; only then are the states
    // destroyed, in list order.
    EXPECT_EQ(TakeLog(), (Log{"Walk.OnLeave(true)", "Idle.OnDestroy", "Walk.OnDestroy"}));
    EXPECT_TRUE(fsm->IsDestroyed());
    EXPECT_EQ(fsm->FsmStateCount(), 0);
    // Asking for the name after shutdown gives empty text and does not throw.
    EXPECT_EQ(fsm->CurrentStateName(), "");
}

TEST_F(FsmTest, EventChainRunsInSubscriptionOrderAndUnsubscribesOne) {
    auto fsm = Make();
    auto& idle = fsm->GetState<Idle>();
    // The two subscriptions use the two forms, a ready handler and an object with its method. Both
    // join the same chain.
    idle.SubscribeEvent(CLICK, idle.First());
    idle.SubscribeEvent(CLICK, &idle, &RecordingState::OnSecond);
    fsm->Start<Idle>();
    TakeLog();

    fsm->FireEvent(std::string("mgr"), CLICK, 7);
    // The sender and the data reach the handler unchanged.
    EXPECT_EQ(TakeLog(), (Log{"Idle.first mgr 7", "Idle.second"}));

    idle.UnSubscribeEvent(CLICK, idle.First());
    fsm->FireEvent(std::string("mgr"), CLICK, 7);
    EXPECT_EQ(TakeLog(), Log{"Idle.second"});
}

TEST_F(FsmTest, UnsubscribeRemovesTheLastOccurrence) {
    auto fsm = Make();
    auto& idle = fsm->GetState<Idle>();
    // The chain is second, first, second.
    for (auto handler : {idle.Second(), idle.First(), idle.Second()}) idle.SubscribeEvent(CLICK, handler);
    fsm->Start<Idle>();
    TakeLog();

    idle.UnSubscribeEvent(CLICK, idle.Second());
    fsm->FireEvent(std::string("mgr"), CLICK, 1);

    // Second still comes before first, so the last entry was removed. Removing the earliest match
    // would have left first, then second.
    EXPECT_EQ(TakeLog(), (Log{"Idle.second", "Idle.first mgr 1"}));
}

TEST_F(FsmTest, EventsWithoutHandlersAreIgnored) {
    auto fsm = Make();
    auto& idle = fsm->GetState<Idle>();
    // Unsubscribing from an event nobody subscribed to is allowed and does nothing.
    idle.UnSubscribeEvent(CLICK, idle.First());
    idle.SubscribeEvent(CLICK + 1, idle.Second());
    // Leaves an event that once had a handler and now has none, which must act like one never
    // used.
    idle.UnSubscribeEvent(CLICK + 1, idle.Second());
    fsm->Start<Idle>();
    TakeLog();

    // The arguments are empty, so First would throw on its casts if it were still called.
    fsm->FireEvent({}, CLICK, {});
    fsm->FireEvent({}, CLICK + 1, {});

    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(FsmTest, EmptyHandlerIsRejectedWithoutMessage) {
    Idle idle;
    // An exception is thrown, but with empty text; without one, MessageOf would return its "<no
    // TavrelException>" text. The state belongs to no machine, so subscribing does not need one.
    EXPECT_EQ(MessageOf([&] { idle.SubscribeEvent(CLICK, FsmEventHandler<Visitor>()); }), "");
    EXPECT_EQ(MessageOf([&] { idle.UnSubscribeEvent(CLICK, FsmEventHandler<Visitor>()); }), "");
}

TEST_F(FsmTest, FailingHandlerReachesTheCallerOfFireEvent) {
    auto fsm = Make();
    auto& walk = fsm->GetState<Walk>();
    walk.SubscribeEvent(CLICK, &walk, &RecordingState::OnFail);
    fsm->Start<Walk>();

    // The machine does not swallow or wrap the handler's exception.
    EXPECT_THROW(fsm->FireEvent({}, CLICK, {}), std::runtime_error);
    // The failure leaves the current state as it was.
    EXPECT_EQ(fsm->CurrentStateName(), "sp.fsmtest.Walk");
}

}  // namespace fsmtest
}  // namespace sp
