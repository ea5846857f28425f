#include "platform/motion/Tween.h"

#include "platform/math/Quat.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/TweenManager.h"
#include "platform/scene/Node.h"

#include <cmath>

namespace sp {

namespace {

constexpr double EPSILON = 1e-6;

// A tween of one value: `capture` reads the start when it starts, `apply` writes the value for an
// eased progress.
class Tweener final : public Tween {
public:
    Tweener(double duration, std::function<void()> capture, std::function<void(float)> apply)
        : duration_(duration > 0 ? duration : 0), capture_(std::move(capture)), apply_(std::move(apply)) {}

    void SetTarget(Node* node) { target_ = NodeRef(node); }

private:
    double BaseDuration() const override { return duration_; }
    void Capture() override {
        if (capture_) capture_();
    }
    void ApplyAt(double loopTime, bool backwards) override {
        float progress = duration_ > 0 ? static_cast<float>(loopTime / duration_) : 1.0f;
        if (backwards) progress = 1 - progress;
        apply_(Evaluate(ease_, progress));
    }

    double duration_;
    std::function<void()> capture_;
    std::function<void(float)> apply_;
};

template <typename T, typename Lerp>
Tween::Ptr MakeValueTween(Node* target, std::function<T()> get, std::function<void(const T&)> set, T to,
                          float duration, Lerp lerp) {
    auto from = std::make_shared<T>();
    auto tween = std::make_shared<Tweener>(
        duration, [from, get] { *from = get(); },
        [from, set, to, lerp](float t) { set(lerp(*from, to, t)); });
    if (target) tween->SetTarget(target);
    TweenManager::Get().Add(tween);
    return tween;
}

Tween::Ptr MakeVec3Tween(Node* node, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                         float duration) {
    return MakeValueTween<Vec3>(node, std::move(get), std::move(set), to, duration, Vec3::Lerp);
}

Tween::Ptr MakeRotationTween(Node* node, std::function<Quat()> get, std::function<void(const Quat&)> set,
                             const Vec3& eulerTo, float duration) {
    return MakeValueTween<Quat>(node, std::move(get), std::move(set), Quat::Euler(eulerTo), duration, Quat::Slerp);
}

float LerpFloat(float a, float b, float t) { return a + (b - a) * t; }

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
        [node](const float& y) {
            Vec3 p = node->LocalPosition();
            p.y = y;
            node->SetLocalPosition(p);
        },
        to, duration, LerpFloat);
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
    return MakeValueTween<float>(
        nullptr, std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, duration, LerpFloat);
}

Tween::Ptr Tween::To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                     float duration) {
    return MakeVec3Tween(nullptr, std::move(get), std::move(set), to, duration);
}

Tween::Ptr Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto tween = std::make_shared<Tweener>(duration, nullptr, [from, to, onValue = std::move(onValue)](float t) {
        onValue(LerpFloat(from, to, t));
    });
    TweenManager::Get().Add(tween);
    return tween;
}

Tween::Ptr Tween::Value(double from, double to, float duration, std::function<void(double)> onValue) {
    auto tween = std::make_shared<Tweener>(duration, nullptr, [from, to, onValue = std::move(onValue)](float t) {
        onValue(from + (to - from) * static_cast<double>(t));
    });
    TweenManager::Get().Add(tween);
    return tween;
}

Tween::Ptr Tween::DelayedCall(float delay, Callback callback) {
    auto sequence = Sequence::Create();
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
    return (!target_.Bound() || target_.Alive()) && (!link_.Bound() || link_.Alive());
}

double Tween::SpanInSequence() const { return delay_ + BaseDuration() * (loops_ > 0 ? loops_ : 1); }

void Tween::Step(float deltaTime, float unscaledDeltaTime) {
    if (killed_ || finished_ || paused_) return;
    time_ += unscaled_ ? unscaledDeltaTime : deltaTime;
    Goto(time_);
    if (finished_) Retire();
}

void Tween::Goto(double time) {
    if (killed_ || finished_) return;
    if (!LinksAlive()) {
        // Whatever it works on is gone: end the whole tween without touching it.
        Root()->Retire();
        return;
    }
    if (time < delay_ - EPSILON) return;
    const double t = std::max(0.0, time - delay_);
    if (!started_) {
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
    int loop = 0;
    double loopTime = 0;
    if (done) {
        loop = loops - 1;
        loopTime = duration;
    } else if (duration > 0) {
        loop = static_cast<int>(std::floor(t / duration));
        loopTime = t - loop * duration;
    }
    const auto backwards = [this](int index) { return loopType_ == TweenLoop::Yoyo && index % 2 == 1; };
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
        finished_ = true;
        if (onComplete_) onComplete_();
    }
}

void Tween::Rewind() {
    finished_ = false;
    completedLoops_ = 0;
}

void Tween::Retire() {
    if (killed_) return;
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
        if (loops_ < 0) loops_ = completedLoops_ + 1;
        Goto(SpanInSequence());
    }
    Retire();
}

}  // namespace sp
