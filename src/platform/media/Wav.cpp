/*
 * Measures the loudest sample and turns PCM into a WAV file. encodeWav() builds the whole file in
 * memory, a 44-byte header and then the samples, and writeWav() saves those bytes. Values are
 * split by shifts, so the byte order does not depend on the machine.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/media/Pcm.h"

namespace media {

double Pcm::peak() const {
    int m = 0;
    // Widened to int first, as 32768, the magnitude of the lowest sample, does not fit 16 bits.
    for (std::int16_t s : samples) m = std::max(m, std::abs(static_cast<int>(s)));
    return m / 32768.0;
}

std::vector<std::uint8_t> encodeWav(const Pcm& pcm) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // This size leaves out the 8 bytes of the tag and itself: 44 - 8 = 36.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // integer PCM
    u16(Pcm::kChannels);
    u32(Pcm::kSampleRate);
    u32(Pcm::kSampleRate * Pcm::kChannels * 2);
    u16(Pcm::kChannels * 2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : pcm.samples) u16(static_cast<std::uint16_t>(s));  // little-endian by construction
    return out;
}

bool writeWav(const Pcm& pcm, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encodeWav(pcm);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose() comes first so the file is closed even after a short write, and a failed final
    // flush also returns false.
    return std::fclose(f) == 0 && ok;
}

}  // namespace media
