#pragma once
// Audio as the backends take it: 44.1 kHz, 16-bit signed, stereo, interleaved (L, R).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace media {

struct Pcm {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    std::vector<std::int16_t> samples;

    std::size_t frames() const { return samples.size() / kChannels; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
    // The largest absolute sample, as a fraction of full scale.
    double peak() const;
};

// A RIFF/WAVE file image of the PCM (what SDL_mixer loads from memory, and what the dump tool writes).
std::vector<std::uint8_t> encodeWav(const Pcm& pcm);
bool writeWav(const Pcm& pcm, const std::string& path);

}  // namespace media
