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
    // Seconds of game time since the last Play, while playing (0 when stopped).
    float PlayTime() const;
    std::uint64_t PlayCount() const { return playCount_; }

    // A clone starts stopped.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleEffect>(); }

private:
    bool playing_ = false;
    double playedAt_ = 0;
    std::uint64_t playCount_ = 0;
};

}  // namespace sp
