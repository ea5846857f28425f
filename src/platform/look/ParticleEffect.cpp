/*
 * Stores the start time on Play and derives the play time from it on demand, with no per-frame
 * update.
 */
#include "platform/look/ParticleEffect.h"

#include "platform/loop/Time.h"

namespace sp {

void ParticleEffect::Play() {
    playing_ = true;
    playedAt_ = Time::TimeSinceStart();
    ++playCount_;
}

void ParticleEffect::Stop() { playing_ = false; }

float ParticleEffect::PlayTime() const {
    return playing_ ? static_cast<float>(Time::TimeSinceStart() - playedAt_) : 0.0f;
}

}  // namespace sp
