/*
 * Checks the game's synthesised sounds by measuring their samples: length, loudness, a quiet end
 * for effects and a smooth loop for the music. The effect test runs once for each name the sound
 * list gives, so a new effect is covered without a change here. The last tests look at the cache
 * and at loading the whole table into a silent backend.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/look/GameSounds.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/Pcm.h"
#include "platform/media/SilentAudio.h"

namespace {

// Samples are interleaved by channel, so a frame's index is multiplied by the channel count. The
// result lies from -1 to just under 1.
double sampleAt(const media::Pcm& pcm, std::size_t frame, int channel) {
    return pcm.samples[frame * media::Pcm::kChannels + channel] / 32768.0;
}

class SoundEffect : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundEffect, IsShortAudibleUnclippedAndEndsQuietly) {
    const auto pcm = look::synthesizeSound(GetParam());
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples.size() % 2, 0u);
    EXPECT_GE(pcm->seconds(), 0.05);
    EXPECT_LE(pcm->seconds(), 3.0);
    EXPECT_LT(pcm->peak(), 0.95);
    EXPECT_GT(pcm->peak(), 0.2);
    // No click when the clip stops: the last samples are near silence.
    for (int ch = 0; ch < 2; ++ch) EXPECT_LT(std::abs(sampleAt(*pcm, pcm->frames() - 1, ch)), 0.02);
}

// The test name is the part after the first '/', since gtest does not accept a slash there:
// "Sounds/click" becomes "click". Without a slash, npos + 1 wraps to 0 and the whole name is used.
INSTANTIATE_TEST_SUITE_P(All, SoundEffect, ::testing::ValuesIn(look::soundEffectNames()),
                         [](const auto& info) { return info.param.substr(info.param.find('/') + 1); });

TEST(Music, IsACalmLoopWithoutClippingThatJoinsSeamlessly) {
    const media::Pcm music = look::synthesizeMusic();
    EXPECT_GE(music.seconds(), 16.0);
    EXPECT_LE(music.seconds(), 30.0);
    EXPECT_LT(music.peak(), 0.95);
    EXPECT_GT(music.peak(), 0.2);
    // The jump from the last frame to the first is no bigger than an ordinary step between frames.
    double largestStep = 0;
    for (std::size_t i = 1; i < music.frames(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            largestStep =
                std::max(largestStep, std::abs(sampleAt(music, i, ch) - sampleAt(music, i - 1, ch)));
    for (int ch = 0; ch < 2; ++ch) {
        // When the clip loops, the first frame follows the last, a step the loop above does not
        // cover.
        const double jump = std::abs(sampleAt(music, 0, ch) - sampleAt(music, music.frames() - 1, ch));
        EXPECT_LE(jump, largestStep) << "channel " << ch;
        EXPECT_LT(jump, 0.05) << "channel " << ch;
    }
}

TEST(Sounds, UnknownPathsHaveNoClipAndTheCacheRendersOnce) {
    EXPECT_FALSE(look::synthesizeSound("Sounds/none"));
    EXPECT_EQ(look::cachedSound("Sounds/none"), nullptr);
    const media::Pcm* first = look::cachedSound("Sounds/click");
    ASSERT_NE(first, nullptr);
    // The same pointer twice shows that the second call returned the stored clip.
    EXPECT_EQ(look::cachedSound("Sounds/click"), first);
}

TEST(GameSounds, LoadIntoABackendByTheirPaths) {
    media::SilentAudio audio;
    media::loadSounds(audio, look::gameSounds());
    for (const std::string& name : look::soundEffectNames()) EXPECT_TRUE(audio.hasClip(name)) << name;
    EXPECT_TRUE(audio.hasClip(look::kMusicName));
    // The one extra entry is the music, so a stray or lost sound changes the count.
    EXPECT_EQ(look::gameSounds().size(), look::soundEffectNames().size() + 1);
}

}  // namespace
