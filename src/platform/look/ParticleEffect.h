#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

namespace sp {

// A particle effect: what the front end draws is whether it plays and for how long it has.
class ParticleEffect : public Component {
public:
    // Starts (or restarts) the effect.
    void Play();
    // Stops emitting; the effect is no longer playing.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds since the last Play, while playing.
    float PlayTime() const { return playTime_; }
    std::uint64_t PlayCount() const { return playCount_; }

    void Advance(float deltaTime) {
        if (playing_) playTime_ += deltaTime;
    }
    void Update() override;
    // A clone starts stopped.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleEffect>(); }

private:
    bool playing_ = false;
    float playTime_ = 0;
    std::uint64_t playCount_ = 0;
};

}  // namespace sp
