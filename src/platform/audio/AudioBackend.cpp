/*
 * Both accessors go through one service slot type, so what Set stores is what Get hands out.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/headless/HeadlessAudio.h"
#include "platform/services/ServiceSlot.h"

namespace sp {

AudioBackend& AudioBackend::Get() { return ServiceSlot<AudioBackend, HeadlessAudio>::Get(); }
void AudioBackend::Set(AudioBackend* backend) { ServiceSlot<AudioBackend, HeadlessAudio>::Set(backend); }

}  // namespace sp
