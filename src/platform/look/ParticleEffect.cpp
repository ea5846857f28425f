#include "platform/look/ParticleEffect.h"

#include "platform/loop/Time.h"

namespace sp {

void ParticleEffect::Play() {
    playing_ = true;
    playTime_ = 0;
    ++playCount_;
}

void ParticleEffect::Stop() {
    playing_ = false;
    playTime_ = 0;
}

void ParticleEffect::Update() { Advance(Time::DeltaTime()); }

}  // namespace sp
