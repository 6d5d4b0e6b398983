/*
 * Checks the media library's synthesised effects and music by their samples, then its clip cache
 * and its WAV encoder. Effects are tested one by one from the library's own name list, while the
 * music is also checked where its end meets its start. The WAV test encodes four known samples and
 * reads the bytes back at fixed positions.
 */
#include "platform/media/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/media/Pcm.h"

namespace {

// Picks one channel out of the interleaved samples and scales it by 32768, so -32768 reads as -1.
double sampleAt(const media::Pcm& pcm, std::size_t frame, int channel) {
    return pcm.samples[frame * media::Pcm::kChannels + channel] / 32768.0;
}

class SoundEffect : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundEffect, IsShortAudibleUnclippedAndEndsQuietly) {
    const auto pcm = media::synthesizeSound(GetParam());
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples.size() % 2, 0u);
    EXPECT_GE(pcm->seconds(), 0.05);
    EXPECT_LE(pcm->seconds(), 3.0);
    EXPECT_LT(pcm->peak(), 0.95);
    EXPECT_GT(pcm->peak(), 0.2);
    // No click when the clip stops: the last samples are near silence.
    for (int ch = 0; ch < 2; ++ch) EXPECT_LT(std::abs(sampleAt(*pcm, pcm->frames() - 1, ch)), 0.02);
}

// Keeps only what follows the first '/', because gtest test names cannot contain one.
INSTANTIATE_TEST_SUITE_P(All, SoundEffect, ::testing::ValuesIn(media::soundEffectNames()),
                         [](const auto& info) { return info.param.substr(info.param.find('/') + 1); });

TEST(Music, IsACalmLoopWithoutClippingThatJoinsSeamlessly) {
    const media::Pcm music = media::synthesizeMusic();
    EXPECT_GE(music.seconds(), 16.0);
    EXPECT_LE(music.seconds(), 30.0);
    EXPECT_LT(music.peak(), 0.95);
    EXPECT_GT(music.peak(), 0.2);
    // The jump from the last frame to the first is no bigger than an ordinary step between frames.
    double largestStep = 0;
    // Starts at 1 because each frame is compared with the one before it.
    for (std::size_t i = 1; i < music.frames(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            largestStep =
                std::max(largestStep, std::abs(sampleAt(music, i, ch) - sampleAt(music, i - 1, ch)));
    for (int ch = 0; ch < 2; ++ch) {
        const double jump = std::abs(sampleAt(music, 0, ch) - sampleAt(music, music.frames() - 1, ch));
        EXPECT_LE(jump, largestStep) << "channel " << ch;
        EXPECT_LT(jump, 0.05) << "channel " << ch;
    }
}

TEST(Sounds, UnknownPathsHaveNoClipAndTheCacheRendersOnce) {
    EXPECT_FALSE(media::synthesizeSound("Sounds/none"));
    EXPECT_EQ(media::cachedSound("Sounds/none"), nullptr);
    const media::Pcm* first = media::cachedSound("Sounds/click");
    // Fatal, since two null pointers would also pass the comparison below.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(media::cachedSound("Sounds/click"), first);
}

TEST(Wav, HeaderDescribesSixteenBitStereoAt44100) {
    media::Pcm pcm;
    // Two stereo frames, with both ends of the 16-bit range in the second one.
    pcm.samples = {1, -1, 32767, -32768};
    const std::vector<std::uint8_t> wav = media::encodeWav(pcm);
    // A 44-byte header and four samples of two bytes. The exact size must hold before the fixed
    // positions below are read.
    ASSERT_EQ(wav.size(), 44u + 8u);
    auto u32 = [&](std::size_t at) {
        // The lowest byte comes first. The top byte is made unsigned before the shift, as 0x80 or
        // more moved up by 24 does not fit a signed int.
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<std::uint32_t>(wav[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // This size leaves out the first 8 bytes of the file: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 36u + 8u);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 2);  // channels
    EXPECT_EQ(u32(24), 44100u);
    // Bytes per second: 44100 frames of two channels with two bytes each, 176400.
    EXPECT_EQ(u32(28), 44100u * 4);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 8u);
    // The samples start at byte 44, so the third is at 48 and the fourth at 50. Read as unsigned,
    // -32768 shows as 0x8000.
    EXPECT_EQ(u16(48), 0x7FFF);
    EXPECT_EQ(u16(50), 0x8000);
}

}  // namespace
