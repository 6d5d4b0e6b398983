/*
 * Encodes four samples as a WAV file and reads the header fields and the last two samples back at
 * their byte offsets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/media/Pcm.h"

namespace {

TEST(Wav, HeaderDescribesSixteenBitStereoAt44100) {
    media::Pcm pcm;
    pcm.samples = {1, -1, 32767, -32768};
    const std::vector<std::uint8_t> wav = media::encodeWav(pcm);
    ASSERT_EQ(wav.size(), 44u + 8u);
    // Reads little-endian. The top byte is cast to unsigned first, since a byte of 0x80 or more
    // shifted 24 places does not fit a signed int.
    auto u32 = [&](std::size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<std::uint32_t>(wav[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(u32(4), 36u + 8u);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 2);  // channels
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 44100u * 4);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 8u);
    EXPECT_EQ(u16(48), 0x7FFF);
    EXPECT_EQ(u16(50), 0x8000);
}

}  // namespace
