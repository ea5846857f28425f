/*
 * Checks that the record of audio requests stays bounded and drops the oldest entries first. The
 * size may lie anywhere from the limit up to just under twice the limit, so the test works out the
 * expected clips from the size it finds.
 */
#include "platform/headless/HeadlessAudio.h"

#include <gtest/gtest.h>

#include <string>

namespace sp {
namespace {

TEST(HeadlessAudioTest, KeepsOnlyTheLatestRequestsInOrder) {
    HeadlessAudio audio;
    const int player = audio.AddPlayer();
    constexpr std::size_t played = 5 * HeadlessAudio::REQUEST_RECORD_LIMIT + 7;
    for (std::size_t i = 0; i < played; ++i) audio.PlayOnce(player, SoundClip{std::to_string(i), {}}, 1.0f);
    audio.PlayMusic(SoundClip{"Theme", {}});

    const auto& requests = audio.Requests();
    ASSERT_GE(requests.size(), HeadlessAudio::REQUEST_RECORD_LIMIT);
    ASSERT_LT(requests.size(), 2 * HeadlessAudio::REQUEST_RECORD_LIMIT);
    EXPECT_EQ(requests.back().kind, HeadlessAudio::RequestKind::PlayMusic);
    // The one-shots before the music are the latest ones, oldest first, none missing.
    for (std::size_t i = 0; i + 1 < requests.size(); ++i) {
        // The music takes the last entry. With a limit of 10, for instance, 57 clips are played; a
        // record of 18 then holds clips 40 to 56 and the music.
        EXPECT_EQ(requests[i].clip, std::to_string(played - (requests.size() - 1) + i)) << i;
    }
}

}  // namespace
}  // namespace sp
