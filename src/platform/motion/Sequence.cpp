/*
 * Lays out steps at fixed times and plays them by handing its own loop time on to each one. Adding
 * a step pushes end_ outward, and end_ is the length of one loop, so steps are refused once the
 * sequence has started or ended. Adopted tweens are driven through Goto from ApplyAt, and loop
 * restarts and retirement are passed down to them.
 */
#include "platform/motion/Sequence.h"

#include "platform/log/Log.h"
#include "platform/motion/TweenManager.h"

#include <algorithm>

namespace sp {

namespace {
constexpr double EPSILON = 1e-6;
}

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::allocate_shared<Sequence>(PoolAllocator<Sequence>{}, CreateKey{});
    TweenManager::Get().Add(sequence);
    return sequence;
}

bool Sequence::CanAdd() const {
    if (started_ || killed_) {
        Log::Error("Sequence already started: steps cannot be added");
        return false;
    }
    return true;
}

bool Sequence::Adopt(const Tween::Ptr& tween) {
    if (!CanAdd()) return false;
    if (!tween || tween.get() == this || tween->nested_ || tween->started_ || tween->killed_) {
        Log::Error("Sequence cannot take a tween that is missing, running, ended or in a sequence");
        return false;
    }
    tween->nested_ = true;
    tween->parent_ = weak_from_this();
    tween->time_ = 0;
    return true;
}

Sequence& Sequence::Append(const Tween::Ptr& tween) { return Insert(static_cast<float>(end_), tween); }

Sequence& Sequence::Join(const Tween::Ptr& tween) { return Insert(static_cast<float>(lastTweenAt_), tween); }

Sequence& Sequence::Insert(float atTime, const Tween::Ptr& tween) {
    if (!Adopt(tween)) return *this;
    const double at = std::max(0.0f, atTime);
    steps_.push_back({at, tween, nullptr, false});
    lastTweenAt_ = at;
    // A short tween joined to a long one does not shorten the timeline: 0.5 s beside 2 s leaves
    // the end at 2.
    end_ = std::max(end_, at + tween->SpanInSequence());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Leaves lastTweenAt_ alone, so a Join after a pause still lines up with the tween before the
    // pause.
    if (CanAdd()) end_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) { return InsertCallback(static_cast<float>(end_), std::move(callback)); }

Sequence& Sequence::InsertCallback(float atTime, Callback callback) {
    if (!CanAdd()) return *this;
    const double at = std::max(0.0f, atTime);
    steps_.push_back({at, nullptr, std::move(callback), false});
    end_ = std::max(end_, at);
    return *this;
}

void Sequence::ApplyAt(double loopTime, bool /*backwards*/) {
    // In the order added, so a step that follows another reads the values it left.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Step& step = steps_[i];
        if (loopTime < step.at - EPSILON) continue;
        if (step.tween) {
            step.tween->Goto(loopTime - step.at);
        } else if (!step.fired) {
            // Marked before the call: a callback that completes this sequence re-enters ApplyAt
            // and would otherwise run itself again.
            step.fired = true;
            if (step.callback) step.callback();
        }
        // A callback may kill the sequence, or a nested tween may retire it over a lost node;
        // later steps must not run then.
        if (killed_) return;
    }
}

void Sequence::OnLoopRestart() {
    for (Step& step : steps_) {
        step.fired = false;
        if (step.tween) step.tween->Rewind();
    }
}

void Sequence::OnRetire() {
    for (Step& step : steps_)
        if (step.tween) step.tween->Retire();
}

}  // namespace sp
