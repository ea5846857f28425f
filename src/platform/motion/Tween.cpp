/*
 * Builds tweens and moves them through time. The factories wrap a getter, a setter and an end
 * value in a tweener and hand it to the TweenManager. Step adds frame time to the clock, and Goto
 * turns that time into delay, loop number and time within the loop before ApplyAt writes the
 * value; a sequence calls Goto on its nested tweens directly. Callbacks may kill the tween from
 * inside Goto, which therefore tests killed_ before it goes on. Kill, a lost node and completion
 * under Step all end in Retire.
 */
#include "platform/motion/Tween.h"

#include "platform/math/Quat.h"
#include "platform/memory/BlockPool.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/TweenManager.h"
#include "platform/scene/Node.h"

#include <cmath>
#include <type_traits>

namespace sp {

namespace {

constexpr double EPSILON = 1e-6;

// A tween of one value from a start to an end: the start is read through `get` when the tween
// starts (or fixed when there is no getter), every eased progress is written through `set`. It lives
// in one pooled block, its start and end inside it, so making one costs no heap allocation once
// the pool holds blocks of its size.
template <typename T, typename Setter, typename Lerp>
class ValueTweener final : public Tween {
public:
    ValueTweener(Node* target, double duration, std::function<T()> get, Setter set, const T& from, const T& to,
                 Lerp lerp)
        : duration_(duration > 0 ? duration : 0),
          from_(from),
          to_(to),
          lerp_(lerp),
          set_(std::move(set)),
          get_(std::move(get)) {
        if (target) target_ = NodeRef(target);
    }

private:
    double BaseDuration() const override { return duration_; }
    void Capture() override {
        // Without a getter the start given to the constructor stays, which is how the Value
        // factories count from a fixed number.
        if (get_) from_ = get_();
    }
    void ApplyAt(double loopTime, bool backwards) override {
        // At 0.5 s of 2 s progress is 0.25, or 0.75 when backwards. It is flipped before easing,
        // so a backward loop retraces the same curve. A zero duration counts as fully progressed
        // and avoids the division.
        float progress = duration_ > 0 ? static_cast<float>(loopTime / duration_) : 1.0f;
        if (backwards) progress = 1 - progress;
        set_(lerp_(from_, to_, Evaluate(ease_, progress)));
    }
    bool SetEnd(const EndValue& to) override {
        // The variant holds only float and Vec3, and get_if would not compile for another type, so
        // double and rotation tweens refuse a new end.
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vec3>) {
            if (const T* value = std::get_if<T>(&to)) {
                to_ = *value;
                return true;
            }
        }
        return false;
    }

    // In the order a step reads them; the getter only at the start.
    double duration_;
    T from_;
    T to_;
    Lerp lerp_;
    Setter set_;
    std::function<T()> get_;
};

template <typename T, typename Setter, typename Lerp>
Tween::Ptr MakeValueTween(Node* target, std::function<T()> get, Setter set, const T& from, const T& to,
                          float duration, Lerp lerp) {
    using Made = ValueTweener<T, Setter, Lerp>;
    auto tween = std::allocate_shared<Made>(PoolAllocator<Made>{}, target, duration, std::move(get), std::move(set),
                                            from, to, lerp);
    TweenManager::Get().Add(tween);
    return tween;
}

float LerpFloat(float a, float b, float t) { return a + (b - a) * t; }
double LerpDouble(double a, double b, float t) { return a + (b - a) * static_cast<double>(t); }

using FloatSetter = std::function<void(float)>;
using Vec3Setter = std::function<void(const Vec3&)>;
using QuatSetter = std::function<void(const Quat&)>;

Tween::Ptr MakeVec3Tween(Node* node, std::function<Vec3()> get, Vec3Setter set, const Vec3& to, float duration) {
    return MakeValueTween<Vec3>(node, std::move(get), std::move(set), Vec3{}, to, duration, Vec3::Lerp);
}

Tween::Ptr MakeRotationTween(Node* node, std::function<Quat()> get, QuatSetter set, const Vec3& eulerTo,
                             float duration) {
    // The angles become one quaternion up front; the tween blends orientations, not the three
    // angles.
    return MakeValueTween<Quat>(node, std::move(get), std::move(set), Quat{}, Quat::Euler(eulerTo), duration,
                                Quat::Slerp);
}

}  // namespace

// Factories ------------------------------------------------------------------------------------

Tween::Ptr Tween::Move(Node* node, const Vec3& to, float duration) {
    return MakeVec3Tween(node, [node] { return node->Position(); }, [node](const Vec3& p) { node->SetPosition(p); },
                         to, duration);
}

Tween::Ptr Tween::LocalMove(Node* node, const Vec3& to, float duration) {
    return MakeVec3Tween(
        node, [node] { return node->LocalPosition(); }, [node](const Vec3& p) { node->SetLocalPosition(p); }, to,
        duration);
}

Tween::Ptr Tween::LocalMoveY(Node* node, float to, float duration) {
    return MakeValueTween<float>(
        node, [node] { return node->LocalPosition().y; },
        FloatSetter([node](float y) {
            // Reads the whole position on every step, so changes made to x and z meanwhile are
            // kept.
            Vec3 p = node->LocalPosition();
            p.y = y;
            node->SetLocalPosition(p);
        }),
        0.0f, to, duration, LerpFloat);
}

Tween::Ptr Tween::Rotate(Node* node, const Vec3& eulerTo, float duration) {
    return MakeRotationTween(
        node, [node] { return node->Rotation(); }, [node](const Quat& q) { node->SetRotation(q); }, eulerTo, duration);
}

Tween::Ptr Tween::LocalRotate(Node* node, const Vec3& eulerTo, float duration) {
    return MakeRotationTween(
        node, [node] { return node->LocalRotation(); }, [node](const Quat& q) { node->SetLocalRotation(q); }, eulerTo,
        duration);
}

Tween::Ptr Tween::Scale(Node* node, const Vec3& to, float duration) {
    return MakeVec3Tween(
        node, [node] { return node->LocalScale(); }, [node](const Vec3& s) { node->SetLocalScale(s); }, to, duration);
}

Tween::Ptr Tween::Scale(Node* node, float to, float duration) { return Scale(node, Vec3{to, to, to}, duration); }

Tween::Ptr Tween::Fade(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return To(std::move(get), std::move(set), to, duration);
}

Tween::Ptr Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    // There is no node to watch, so whatever the callbacks use must outlive the tween unless
    // SetLink ties it to a node.
    return MakeValueTween<float>(nullptr, std::move(get), std::move(set), 0.0f, to, duration, LerpFloat);
}

Tween::Ptr Tween::To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                     float duration) {
    return MakeVec3Tween(nullptr, std::move(get), std::move(set), to, duration);
}

Tween::Ptr Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return MakeValueTween<float>(nullptr, nullptr, std::move(onValue), from, to, duration, LerpFloat);
}

Tween::Ptr Tween::Value(double from, double to, float duration, std::function<void(double)> onValue) {
    // Works in double because a float cannot hold every whole number above 16,777,216.
    return MakeValueTween<double>(nullptr, nullptr, std::move(onValue), from, to, duration, LerpDouble);
}

Tween::Ptr Tween::DelayedCall(float delay, Callback callback) {
    auto sequence = Sequence::Create();
    // The wait is the sequence's length, not its delay_, so an OnStart callback would run on the
    // first step rather than after the wait.
    sequence->AppendInterval(delay).AppendCallback(std::move(callback));
    return sequence;
}

// Settings -------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, TweenLoop type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetLink(Node* node) {
    link_ = NodeRef(node);
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return *this;
}

// Running --------------------------------------------------------------------------------------

Tween* Tween::Root() {
    Tween* tween = this;
    while (auto parent = tween->parent_.lock()) tween = parent.get();
    return tween;
}

bool Tween::LinksAlive() const {
    // A reference that was never bound does not count as lost, so a tween without a node keeps
    // running.
    return (!target_.Bound() || target_.Alive()) && (!link_.Bound() || link_.Alive());
}

// The delay counts once, not per loop: a delay of 0.5 and three loops of 2 s make 6.5.
double Tween::SpanInSequence() const { return delay_ + BaseDuration() * (loops_ > 0 ? loops_ : 1); }

void Tween::Step(float deltaTime, float unscaledDeltaTime) {
    if (killed_ || finished_ || paused_) return;
    time_ += unscaled_ ? unscaledDeltaTime : deltaTime;
    Goto(time_);
    // Tested after Goto because a completion callback may call Retarget, which clears finished_
    // and lets the same tween run on.
    if (finished_) Retire();
}

void Tween::Goto(double time) {
    if (killed_ || finished_) return;
    // Comes before the delay check, so a tween still waiting also ends when its node is gone.
    if (!LinksAlive()) {
        // Whatever it works on is gone: end the whole tween without touching it.
        Root()->Retire();
        return;
    }
    if (time < delay_ - EPSILON) return;
    const double t = std::max(0.0, time - delay_);
    if (!started_) {
        // Set before the callback: completing the tween from OnStart re-enters Goto, which must
        // not start it a second time.
        started_ = true;
        Capture();
        if (onStart_) onStart_();
        if (killed_) return;
    }
    // A tween looping for ever inside a sequence only gets the one loop the sequence reserved.
    const int loops = loops_ < 0 && nested_ ? 1 : loops_;
    const double duration = BaseDuration();
    const bool forever = loops < 0;
    const bool done = !forever && t >= duration * loops - EPSILON;
    // Both stay zero for an endless tween of zero length, which must not reach the division below.
    int loop = 0;
    double loopTime = 0;
    if (done) {
        // Holds the end of the last loop: three loops of 2 s finish as loop 2 at time 2, not as
        // loop 3 at time 0.
        loop = loops - 1;
        loopTime = duration;
    } else if (t < duration) {
        // Within the first loop, as nearly every running tween is: t / duration rounds below 1, so
        // the division and floor below would give loop 0 and this same loop time.
        loopTime = t;
    } else if (duration > 0) {
        // With loops of 2 s, t = 5 gives loop 2 and loop time 1.
        loop = static_cast<int>(std::floor(t / duration));
        loopTime = t - loop * duration;
    }
    const auto backwards = [this](int index) { return loopType_ == TweenLoop::Yoyo && index % 2 == 1; };
    // One long frame can cross several loops. Each is brought to its end before the next begins,
    // so a sequence still fires the callbacks of the loops passed over.
    while (completedLoops_ < loop) {
        ApplyAt(duration, backwards(completedLoops_));
        if (killed_) return;
        ++completedLoops_;
        OnLoopRestart();
    }
    ApplyAt(loopTime, backwards(loop));
    if (killed_) return;
    if (onUpdate_) onUpdate_();
    if (killed_) return;
    if (done) {
        // Set before the callback, so a Complete call from inside it retires the tween without
        // jumping to the end again.
        finished_ = true;
        if (onComplete_) onComplete_();
    }
}

bool Tween::Retarget(const EndValue& to) {
    // SetEnd is tested last because it already stores the new end; an ended or nested tween must
    // be turned away unchanged.
    if (killed_ || nested_ || !SetEnd(to)) return false;
    time_ = 0;
    completedLoops_ = 0;
    started_ = false;
    finished_ = false;
    return true;
}

void Tween::Rewind() {
    // started_ stays set, so a replay uses the start value first captured and does not run OnStart
    // again.
    finished_ = false;
    completedLoops_ = 0;
}

void Tween::Retire() {
    if (killed_) return;
    // Set first, so a Kill from the callbacks below returns at once. Nested tweens retire before
    // this one's own kill callback runs.
    killed_ = true;
    OnRetire();
    if (onKill_) onKill_();
}

void Tween::Kill(bool complete) {
    if (nested_) {
        if (auto parent = parent_.lock()) parent->Root()->Kill(complete);
        return;
    }
    if (killed_) return;
    if (complete && !finished_) {
        // Makes the current loop the last: with three loops completed the count becomes 4, and the
        // Goto below ends on the fourth.
        if (loops_ < 0) loops_ = completedLoops_ + 1;
        // A tween not yet started goes through its start here too, reading its start value and
        // running OnStart before it ends.
        Goto(SpanInSequence());
    }
    Retire();
}

}  // namespace sp
