#pragma once

#include "platform/math/Vec3.h"
#include "platform/motion/Ease.h"
#include "platform/motion/NodeRef.h"

#include <functional>
#include <memory>
#include <variant>

namespace sp {

class Node;
class Sequence;

enum class TweenLoop {
    Restart,  // every loop runs from the start again
    Yoyo,     // every other loop runs backwards (tweens only; a sequence restarts)
};

// A change of something over time. Tweens are made by the factories below, already playing; the
// TweenManager steps them once per frame from the next step on. A tween ends when it completes
// (its callbacks run), when it is killed, or, silently, when a node it works on or is linked to is
// destroyed. Holding the returned pointer keeps the object readable, never the tween running.
//
// Start values (where a move starts, the alpha a fade starts from) are read when the tween starts,
// after its delay, or, inside a sequence, when the sequence reaches it.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Factories -------------------------------------------------------------------------------
    static Ptr Move(Node* node, const Vec3& to, float duration);       // world position
    static Ptr LocalMove(Node* node, const Vec3& to, float duration);  // local position
    static Ptr LocalMoveY(Node* node, float to, float duration);
    static Ptr Rotate(Node* node, const Vec3& eulerTo, float duration);  // world rotation
    static Ptr LocalRotate(Node* node, const Vec3& eulerTo, float duration);
    static Ptr Scale(Node* node, const Vec3& to, float duration);  // local scale
    static Ptr Scale(Node* node, float to, float duration);
    // An alpha (or any 0..1 float) read and written through the two callbacks.
    static Ptr Fade(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    // Any float or position read and written through callbacks.
    static Ptr To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Ptr To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration);
    // Counts from one value to another, handing every value to the callback.
    static Ptr Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Ptr Value(double from, double to, float duration, std::function<void(double)> onValue);
    // Calls back once after a delay.
    static Ptr DelayedCall(float delay, Callback callback);

    // Settings (before the tween starts) --------------------------------------------------------
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops < 0: for ever. Inside a sequence a tween looping for ever counts as one loop.
    Tween& SetLoops(int loops, TweenLoop type = TweenLoop::Restart);
    // Steps on real time, untouched by the time scale (a nested tween follows its sequence).
    Tween& SetUnscaled(bool unscaled = true);
    // Ends the tween, silently, once this node is destroyed.
    Tween& SetLink(Node* node);

    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);
    // When the tween ends for any reason.
    Tween& OnKill(Callback callback);

    // Control -----------------------------------------------------------------------------------
    // Ends the tween; with `complete`, first jumps to its end, with its completion callbacks (a tween
    // looping for ever ends after its current loop). A tween inside a sequence ends with it.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Runs a value tween again toward a new end, as a new tween of the same values made now would:
    // its delay and loops start over and it reads its start value again when it starts, so a bar
    // that moves on every change keeps one tween instead of making one per change. False, changing
    // nothing, for a tween that has ended, sits in a sequence, or tweens another type of value.
    bool Retarget(float to) { return Retarget(EndValue(to)); }
    bool Retarget(const Vec3& to) { return Retarget(EndValue(to)); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // State -------------------------------------------------------------------------------------
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !finished_ && !paused_; }
    bool IsComplete() const { return finished_; }
    bool IsUnscaled() const { return unscaled_; }
    bool IsNested() const { return nested_; }
    Ease GetEase() const { return ease_; }
    float Delay() const { return static_cast<float>(delay_); }
    // One loop, without the delay.
    float Duration() const { return static_cast<float>(BaseDuration()); }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }

protected:
    using EndValue = std::variant<float, Vec3>;

    Tween() = default;

    virtual double BaseDuration() const = 0;
    // Reads start values.
    virtual void Capture() {}
    virtual void ApplyAt(double loopTime, bool backwards) = 0;
    // A new loop begins.
    virtual void OnLoopRestart() {}
    virtual void OnRetire() {}
    // Takes a new end value; false when the tween has no end of that type.
    virtual bool SetEnd(const EndValue& /*to*/) { return false; }

    // Delay plus every loop (one when looping for ever): the span a sequence reserves.
    double SpanInSequence() const;
    // Brings the tween to a time counted from its start, its delay included.
    void Goto(double time);
    // A nested tween goes back to its first loop when its sequence loops.
    void Rewind();
    void Retire();
    Tween* Root();

private:
    // What every step reads comes first, packed into one span, the links and callbacks after it:
    // a frame steps a few dozen tweens scattered in memory.
    double time_ = 0;
    double delay_ = 0;
    int loops_ = 1;
    int completedLoops_ = 0;

protected:
    Ease ease_ = DEFAULT_EASE;

private:
    TweenLoop loopType_ = TweenLoop::Restart;
    bool unscaled_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;

protected:
    NodeRef target_;

private:
    friend class Sequence;
    friend class TweenManager;

    void Step(float deltaTime, float unscaledDeltaTime);
    bool Retarget(const EndValue& to);
    bool LinksAlive() const;

    NodeRef link_;
    Callback onUpdate_, onStart_, onComplete_, onKill_;
    std::weak_ptr<Tween> parent_;
};

}  // namespace sp
