#pragma once

#include "platform/memory/BlockPool.h"
#include "platform/motion/Tween.h"

#include <memory>
#include <vector>

namespace sp {

// A timeline of tweens, pauses and callbacks, itself a tween (it can be delayed, looped, killed,
// nested). Steps are laid out when they are added, before the sequence starts; a tween added
// belongs to the sequence from then on. The sequence's own ease is not used: its steps keep theirs.
class Sequence final : public Tween {
public:
    // A new sequence, playing (it starts on the next tween step).
    static std::shared_ptr<Sequence> Create();

    // After everything added so far.
    Sequence& Append(const Tween::Ptr& tween);
    // At the same time as the last appended (or joined, or inserted) tween.
    Sequence& Join(const Tween::Ptr& tween);
    Sequence& Insert(float atTime, const Tween::Ptr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atTime, Callback callback);

    // Private to Create (public only for make_shared).
    struct CreateKey {};
    explicit Sequence(CreateKey) {}

private:
    struct Step {
        double at;
        Tween::Ptr tween;
        Callback callback;
        bool fired;
    };

    bool Adopt(const Tween::Ptr& tween);
    bool CanAdd() const;

    double BaseDuration() const override { return end_; }
    void ApplyAt(double loopTime, bool backwards) override;
    void OnLoopRestart() override;
    void OnRetire() override;

    std::vector<Step, PoolAllocator<Step>> steps_;
    double end_ = 0;
    double lastTweenAt_ = 0;
};

}  // namespace sp
