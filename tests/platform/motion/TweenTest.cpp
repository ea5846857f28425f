/*
 * Checks tweens and sequences by advancing TweenManager by hand in chosen steps and comparing the
 * values reached with the arithmetic of the ease and duration. Callbacks push words into a shared
 * log, whose order shows when each one ran. A tween set in motion on its own is advanced by the
 * manager, while one appended to a sequence is advanced through that sequence. Where timing
 * depends on the time scale or on nodes being freed, whole frames are run instead. Tests that
 * check values partway set a linear ease, or compare two tweens with the same ease.
 */
#include "platform/motion/Tween.h"

#include "platform/loop/Time.h"
#include "support/FreshRunTest.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/TweenManager.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

class TweenTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        node = Scene::Get().CreateRoot("Target");
    }
    // Steps the tweens directly, scaled and real time alike.
    static void Step(float seconds, int times = 1) {
        for (int i = 0; i < times; ++i) TweenManager::Get().Advance(seconds, seconds);
    }

    // Created anew in the scene before each test; the fixture only points to it.
    Node* node = nullptr;
    std::vector<std::string> log;
};

TEST_F(TweenTest, AMoveReadsItsStartWhenItStartsAndEndsOnTheTarget) {
    auto tween = Tween::Move(node, {10, 0, 0}, 1);
    tween->SetEase(Ease::Linear).OnComplete([&] { log.push_back("done"); });
    node->SetPosition({2, 0, 0});  // before the first step: this is where it starts from

    // Halfway from 2 to 10 is 6; a start read when the tween was made would give 5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->Position().x, 6);
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->Position().x, 10);
    EXPECT_TRUE(tween->IsComplete());
    // A step past the end must neither call OnComplete again nor leave the tween registered.
    Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, NodeTweensChangeWhatTheyName) {
    Node* child = node->AddChild("Child");
    node->SetPosition({0, 10, 0});
    Tween::LocalMoveY(child, 5.5f, 0.8f);
    Tween::Scale(child, 1.3f, 0.4f);
    Tween::LocalRotate(child, {0, 90, 0}, 0.6f);
    float alpha = 1;
    Tween::Fade([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.5f);
    double gold = 0;
    Tween::Value(1000.0, 2000.0, 0.2f, [&](double v) { gold = v; });

    // Longer than the longest duration here, 0.8, so every tween lands on its end value whatever
    // its ease.
    Step(1);
    EXPECT_FLOAT_EQ(child->LocalPosition().y, 5.5f);
    // The parent sits at y 10, so a local 5.5 is 15.5 in the world.
    EXPECT_FLOAT_EQ(child->Position().y, 15.5f);
    EXPECT_EQ(child->LocalScale(), (Vec3{1.3f, 1.3f, 1.3f}));
    EXPECT_NEAR(child->LocalEulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(gold, 2000.0);
}

TEST_F(TweenTest, ASequenceRunsJoinedStepsTogetherAndTheRestInTurn) {
    auto sequence = Sequence::Create();
    auto first = Tween::Move(node, {10, 0, 0}, 1);
    first->SetEase(Ease::Linear).OnComplete([&] { log.push_back("moved"); });
    auto grow = Tween::Scale(node, 2, 1);
    grow->OnComplete([&] { log.push_back("grown"); });
    auto second = Tween::Move(node, {10, 10, 0}, 1);
    second->SetEase(Ease::Linear).OnStart([&] { log.push_back("second starts"); });
    // The move and the joined scale share 0 to 1, the interval fills 1 to 1.5, the callback sits
    // at 1.5 and the second move runs from there to 2.5.
    sequence->Append(first)
        .Join(grow)
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback"); })
        .Append(second)
        .OnComplete([&] { log.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u) << "the steps belong to the sequence";

    Step(0.5f);
    EXPECT_FLOAT_EQ(node->Position().x, 5);
    // The scale keeps the default ease, so only the direction of the change is checked.
    EXPECT_GT(node->LocalScale().x, 1);
    Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "grown"}));
    Step(0.25f);
    EXPECT_EQ(log.size(), 2u) << "still in the interval";
    // Goes from 1.25 to 1.75, crossing the callback at 1.5 and leaving 0.25 for the second move,
    // hence y 2.5.
    Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "grown", "callback", "second starts"}));
    // The second move started where the first ended.
    EXPECT_FLOAT_EQ(node->Position().x, 10);
    EXPECT_FLOAT_EQ(node->Position().y, 2.5f);
    Step(0.75f);
    EXPECT_FLOAT_EQ(node->Position().y, 10);
    EXPECT_EQ(log.back(), "sequence done");
}

TEST_F(TweenTest, OneLongStepStillRunsEveryStepOfASequenceInOrder) {
    auto sequence = Sequence::Create();
    // The callback at 0.4 must see the scale at 1.3, before the second tween shrinks it, although
    // one step covers the whole 0.5 seconds. The text is cut from "1.300000" to three characters.
    sequence->Append(Tween::Scale(node, 1.3f, 0.4f))
        .AppendCallback([&] { log.push_back("at " + std::to_string(node->LocalScale().x).substr(0, 3)); })
        .Append(Tween::Scale(node, 1.0f, 0.1f));
    Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"at 1.3"}));
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.0f);
    EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsStopped) {
    float scaled = 0, real = 0;
    Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; });
    Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { real = v; })->SetUnscaled();
    Time::SetTimeScale(0);
    RunFrames(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);

    Time::SetTimeScale(1);
    // These 15 frames have to cover the full 0.5 seconds, so the test relies on a frame lasting at
    // least 1/30 second.
    RunFrames(15);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    for (const bool complete : {false, true}) {
        // Both passes share the node and the log, so each starts by resetting them.
        log.clear();
        node->SetPosition({0, 0, 0});
        auto tween = Tween::Move(node, {10, 0, 0}, 1);
        tween->SetEase(Ease::Linear)
            .OnComplete([&] { log.push_back("complete"); })
            .OnKill([&] { log.push_back("kill"); });
        Step(0.25f);
        // A quarter of the way is x 2.5, where a plain kill leaves the node. Kill(true) moves it
        // to 10 and runs OnComplete before OnKill.
        tween->Kill(complete);
        Step(1);
        EXPECT_FLOAT_EQ(node->Position().x, complete ? 10 : 2.5f) << complete;
        const std::vector<std::string> expected =
            complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"};
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(TweenTest, KillingAStepEndsItsWholeSequence) {
    auto sequence = Sequence::Create();
    auto step = Tween::Move(node, {10, 0, 0}, 1);
    sequence->Append(step).AppendCallback([&] { log.push_back("callback"); });
    Step(0.5f);
    // Stopped at 0.5, before the callback's place at 1; the next step would have reached it.
    step->Kill();
    Step(1);
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, KillTweensOfEndsOnlyThatNodesTweens) {
    Node* other = Scene::Get().CreateRoot("Other");
    Tween::Move(node, {10, 0, 0}, 1);
    auto fade = Tween::Value(0.0f, 1.0f, 1, [](float) {});
    // A Value tween has no node of its own; the link makes it count as one of this node's tweens.
    fade->SetLink(node);
    auto kept = Tween::Move(other, {10, 0, 0}, 1);
    EXPECT_EQ(TweenManager::Get().KillTweensOf(node), 2);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u);
    EXPECT_TRUE(kept->IsActive());
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    // Owned by the test and not by the scene, so it can be freed while the tween still targets it.
    auto detached = std::make_unique<Node>("Pooled");
    auto move = Tween::Move(detached.get(), {10, 0, 0}, 1);
    move->OnComplete([&] { log.push_back("complete"); });
    auto sequence = Sequence::Create();
    sequence->AppendInterval(0.5f).Append(Tween::Scale(node, 2, 1)).OnComplete([&] { log.push_back("complete"); });
    // The sequence is still in its interval here, so its scale has not started when the node goes.
    // It must end all the same, without OnComplete.
    Step(0.25f);

    detached.reset();  // freed outright
    node->Destroy();   // marked, freed at the end of the frame
    Step(0.5f);
    RunFrames(2);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    float restart = -1, yoyo = -1;
    int loopsDone = 0;
    auto a = Tween::Value(0.0f, 1.0f, 1, [&](float v) { restart = v; });
    a->SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++loopsDone; });
    auto b = Tween::Value(0.0f, 1.0f, 1, [&](float v) { yoyo = v; });
    b->SetEase(Ease::Linear).SetLoops(-1, TweenLoop::Yoyo);

    // A quarter into the second pass: the restarting loop is at 0.25, the yoyo is on its way back
    // at 0.75.
    Step(1.25f);
    EXPECT_FLOAT_EQ(restart, 0.25f);
    EXPECT_FLOAT_EQ(yoyo, 0.75f);
    // At 3.25 the three loops are over and the value rests at 1. The yoyo is in its fourth pass,
    // again backwards, so it reads 0.75; -1 loops keep it playing.
    Step(2);
    EXPECT_FLOAT_EQ(restart, 1);
    EXPECT_EQ(loopsDone, 1);
    // Three passes were played, but the one that finishes the tween is not counted.
    EXPECT_EQ(a->CompletedLoops(), 2);
    EXPECT_FLOAT_EQ(yoyo, 0.75f);
    EXPECT_TRUE(b->IsPlaying());
}

TEST_F(TweenTest, ALoopingSequenceRunsItsCallbacksEveryLoop) {
    int calls = 0;
    auto sequence = Sequence::Create();
    sequence->AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetLoops(3);
    // The loops end at 0.5, 1 and 1.5, so the first three steps run one callback each and the last
    // two must add none.
    Step(0.6f, 5);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(TweenTest, DelayedCallAndDelayWaitBeforeStarting) {
    Tween::DelayedCall(1, [&] { log.push_back("called"); });
    float value = -1;
    Tween::Value(0.0f, 1.0f, 1, [&](float v) { value = v; })->SetDelay(0.5f).SetEase(Ease::Linear);
    // Still within the delay, when the setter is not called at all and -1 stays.
    Step(0.4f);
    EXPECT_EQ(value, -1);
    // At 0.75 the tween is 0.25 past its delay, while the call due at 1 is still waiting.
    Step(0.35f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(log.empty());
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"called"}));
}

TEST_F(TweenTest, ATweenMadeInACallbackStartsOnTheNextStep) {
    float value = -1;
    Tween::DelayedCall(0, [&] { Tween::Value(0.0f, 1.0f, 1, [&](float v) { value = v; })->SetEase(Ease::Linear); });
    // The call fires within this step, but the tween it makes gets none of the step's time, so its
    // setter has not run yet.
    Step(0.5f);
    EXPECT_EQ(value, -1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, ARetargetedTweenRunsAndEndsAsANewTweenMadeThenWould) {
    float retargeted = 0;
    float rebuilt = 0;
    const auto get = [](float* v) { return [v] { return *v; }; };
    const auto set = [](float* v) { return [v](float x) { *v = x; }; };
    auto kept = Tween::To(get(&retargeted), set(&retargeted), 4, 1);
    auto first = Tween::To(get(&rebuilt), set(&rebuilt), 4, 1);
    Step(0.4f);
    // Both values must agree before the change of target, or comparing them afterwards would prove
    // nothing.
    ASSERT_FLOAT_EQ(retargeted, rebuilt);

    // Retargeting starts again from the current value with the full duration of 1, just as the
    // rebuilt tween does.
    EXPECT_TRUE(kept->Retarget(10.0f));
    first->Kill();
    auto second = Tween::To(get(&rebuilt), set(&rebuilt), 10, 1);
    // Six steps of 0.2 make 1.2, enough to pass the end even with rounding.
    for (int i = 0; i < 6; ++i) {
        Step(0.2f);
        EXPECT_FLOAT_EQ(retargeted, rebuilt) << "step " << i;
    }
    EXPECT_FLOAT_EQ(retargeted, 10);
    EXPECT_TRUE(kept->IsComplete());
    EXPECT_EQ(kept->IsComplete(), second->IsComplete());
}

TEST_F(TweenTest, RetargetRefusesEndedNestedAndOtherTypedTweens) {
    auto moved = Tween::Move(node, {1, 0, 0}, 1);
    EXPECT_FALSE(moved->Retarget(3.0f));  // a position takes a Vec3
    EXPECT_TRUE(moved->Retarget(Vec3{5, 0, 0}));
    auto turned = Tween::Rotate(node, {0, 90, 0}, 1);
    // Rotate is made from angles in a Vec3, yet its target can't be replaced with one.
    EXPECT_FALSE(turned->Retarget(Vec3{0, 45, 0}));
    auto nested = Tween::Scale(node, 2.0f, 1);
    Sequence::Create()->Append(nested);
    EXPECT_FALSE(nested->Retarget(Vec3{3, 3, 3}));
    Step(1);
    EXPECT_FLOAT_EQ(node->Position().x, 5);
    EXPECT_FALSE(moved->Retarget(Vec3{9, 0, 0}));  // ended
    // The refused target must not bring the ended tween back to life.
    Step(1);
    EXPECT_FLOAT_EQ(node->Position().x, 5);
}

}  // namespace
}  // namespace sp
