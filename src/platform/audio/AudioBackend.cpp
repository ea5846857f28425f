#include "platform/audio/AudioBackend.h"

#include "platform/headless/HeadlessAudio.h"

namespace sp {

namespace {
HeadlessAudio& BuiltIn() {
    static HeadlessAudio audio;
    return audio;
}
AudioBackend* current = nullptr;
}  // namespace

AudioBackend& AudioBackend::Get() { return current ? *current : BuiltIn(); }
void AudioBackend::Set(AudioBackend* backend) { current = backend; }

}  // namespace sp
