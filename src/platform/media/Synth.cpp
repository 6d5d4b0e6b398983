/*
 * Mixes notes and noise into two float channels, then converts them to interleaved 16-bit samples.
 * note() and noise() add to what is already there, and add() decides what happens to frames past
 * the end: wrapped in a looping buffer, dropped otherwise. pingPong() echoes what has been mixed
 * so far, so a sound added after it stays dry. Levels may pass 1 while mixing, because toPcm()
 * rescales by the loudest sample.
 */
#include "platform/media/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace media::synth {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// A sine table read with linear interpolation: notes are sums of many partials and std::sin per sample
// would dominate start-up time.
const std::array<float, kTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        // The extra last entry closes the cycle, so tab[i + 1] exists even for i = 4095.
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTau * i / kTableSize));
        return t;
    }();
    return table;
}

inline float sine(double phase) {  // phase in cycles
    // Taking off the floor also brings negative phases into range: -0.25 becomes 0.75, entry 3072,
    // where the sine is -1.
    const double pos = (phase - std::floor(phase)) * kTableSize;
    const int i = static_cast<int>(pos);
    const float t = static_cast<float>(pos - i);
    const auto& tab = sineTable();
    return tab[i] + (tab[i + 1] - tab[i]) * t;
}

// The same with a 32-bit fixed-point phase (a full cycle is 2^32), which wraps by itself.
inline float sineFixed(std::uint32_t phase) {
    // The top 12 bits pick the entry and the low 20 bits are the fraction between entries. A phase
    // of 2^30, a quarter cycle, gives entry 1024 and the value 1.
    const std::uint32_t i = phase >> (32 - kTableBits);
    const float t =
        static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * (1.f / (1u << (32 - kTableBits)));
    const auto& tab = sineTable();
    return tab[i] + (tab[i + 1] - tab[i]) * t;
}

}  // namespace

double midiToHz(double midi) {
    // Note 69 is 440 Hz and 12 semitones double it, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// _r copies its size from _l, so _l must stay declared before it. A negative length gives an empty
// buffer.
Buffer::Buffer(double seconds, bool loop)
    : _l(static_cast<std::size_t>(std::max(0.0, seconds) * Pcm::kSampleRate)), _r(_l.size()), _loop(loop) {}

void Buffer::add(std::size_t i, float l, float r) {
    if (_l.empty()) return;
    if (i >= _l.size()) {
        if (!_loop) return;
        // In a loop of 100 frames, frame 130 lands on frame 30.
        i %= _l.size();
    }
    _l[i] += l;
    _r[i] += r;
}

void Buffer::note(double start, double hz, double length, float amp, float pan, const Voice& v) {
    const double sr = Pcm::kSampleRate;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, start) * sr);
    const std::size_t count = static_cast<std::size_t>((length + v.release) * sr);
    const int copies = v.detuneCents != 0 ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const double detune = copy == 0 ? 1.0 : std::pow(2.0, v.detuneCents / 1200.0);
        // The detuned copy sits on the other side, so the chorus widens the image.
        const float p = copies == 2 ? std::clamp(pan + (copy == 0 ? -0.35f : 0.35f), -1.f, 1.f) : pan;
        // Equal-power panning: the squares of the two gains add up to the same total at any pan,
        // and the centre gives each side about 0.707 of amp. Dividing by copies keeps the chorus
        // from doubling the level.
        const float gl = amp * std::sqrt(0.5f * (1 - p)) / copies,
                    gr = amp * std::sqrt(0.5f * (1 + p)) / copies;
        static const std::vector<Partial> plain{Partial{}};
        for (const Partial& part : v.partials.empty() ? plain : v.partials) {
            const double f0 = hz * part.ratio * detune;
            if (f0 >= sr / 2) continue;  // above Nyquist it would only alias
            // The second copy starts a quarter cycle ahead, so the two do not begin in step.
            std::uint32_t phase = copy * (1u << 30);
            const double inc = f0 / sr * 4294967296.0;
            // One multiplication per sample replaces an exp() call; a decay of 0 makes the factor
            // 1, so the level holds.
            const float decayStep = static_cast<float>(std::exp(-part.decay / sr));
            // At least one frame, so a note's first frame is always silent and it starts without a
            // jump.
            const std::size_t attackN = std::max<std::size_t>(1, static_cast<std::size_t>(v.attack * sr));
            const std::size_t lengthN = static_cast<std::size_t>(length * sr);
            const float releaseN = std::max(1.f, static_cast<float>(v.release * sr));
            const bool modulated = v.glide != 0 || v.vibratoHz != 0;
            float level = part.gain;
            for (std::size_t n = 0; n < count; ++n) {
                double step = inc;
                if (modulated) {
                    const double t = n / sr;
                    // A glide of 1 starts at twice the pitch and is down to about 1.37 times after
                    // glideTime, which has to be above zero here.
                    if (v.glide != 0) step *= 1.0 + v.glide * std::exp(-t / v.glideTime);
                    // Small depths: 2^(c/1200) is close enough to 1 + c ln2 / 1200.
                    if (v.vibratoHz != 0) step *= 1.0 + v.vibratoCents * 0.000577623 * sine(t * v.vibratoHz);
                }
                phase += static_cast<std::uint32_t>(step);
                float env = level;
                level *= decayStep;
                if (n < attackN) env *= static_cast<float>(n) / attackN;
                // Past the note's length the level falls in a straight line to zero over the
                // release.
                if (n > lengthN) env *= std::max(0.f, 1.f - static_cast<float>(n - lengthN) / releaseN);
                // A partial that has died away costs nothing more.
                if (level < 1e-5f && n > attackN) break;
                const float x = sineFixed(phase) * env;
                const std::size_t at = first + n;
                // Frames inside the buffer are written directly in this hot loop; only the tail
                // pays for the wrap in add().
                if (at < _l.size()) {
                    _l[at] += x * gl;
                    _r[at] += x * gr;
                } else {
                    add(at, x * gl, x * gr);
                }
            }
        }
    }
}

void Buffer::noise(double start, double length, float amp, float cutoffHz, float decay, unsigned seed) {
    const double sr = Pcm::kSampleRate;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, start) * sr);
    const std::size_t count = static_cast<std::size_t>(length * sr);
    // The low-pass coefficient: near 1 for a high cutoff, where the output follows the noise, and
    // near 0 for a low one.
    const float a = static_cast<float>(1.0 - std::exp(-kTau * cutoffHz / sr));
    // The + 1 matters for seed 0: a xorshift state of zero would stay zero. The same seed repeats
    // the same noise.
    std::uint32_t state = seed * 2654435761u + 1;
    float lpL = 0, lpR = 0;
    for (std::size_t n = 0; n < count; ++n) {
        auto rnd = [&] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float>(state) / 4294967296.f * 2.f - 1.f;
        };
        // Each channel draws its own number, so left and right differ and the noise sounds wide.
        lpL += a * (rnd() - lpL);
        lpR += a * (rnd() - lpR);
        const float t = static_cast<float>(n / sr);
        float env = amp * std::exp(-decay * t);
        if (t < 0.001f) env *= t / 0.001f;
        const float fade = std::min(1.f, static_cast<float>(count - n) / 64.f);  // no click at the end
        add(first + n, lpL * env * fade, lpR * env * fade);
    }
}

void Buffer::pingPong(double delaySeconds, float feedback, float wet) {
    const std::size_t n = _l.size();
    const std::size_t d = static_cast<std::size_t>(delaySeconds * Pcm::kSampleRate);
    // A delay shorter than one frame, or as long as the buffer, leaves the sound as it is.
    if (n == 0 || d == 0 || d >= n) return;
    std::vector<float> el(n, 0.f), er(n, 0.f);
    // A loop's echoes come round again: run the line over the loop a few times until they have settled.
    const std::size_t rounds = _loop ? 4 : 1;
    for (std::size_t k = 0; k < rounds * n; ++k) {
        const std::size_t i = k % n;
        if (!_loop && i < d) continue;
        // In a loop the line reads back across the seam: with n = 100 and d = 30, frame 10 reads
        // frame 80.
        const std::size_t j = i >= d ? i - d : i + n - d;
        // Left echoes the right side and back, so the repeats alternate.
        el[i] = _r[j] * 0.5f + er[j] * feedback;
        er[i] = _l[j] * 0.5f + el[j] * feedback;
    }
    // The echoes are mixed in only now, so the loop above read the dry signal throughout.
    for (std::size_t i = 0; i < n; ++i) {
        _l[i] += el[i] * wet;
        _r[i] += er[i] * wet;
    }
}

Pcm Buffer::toPcm(float peak) const {
    float m = 0;
    for (std::size_t i = 0; i < _l.size(); ++i) m = std::max({m, std::abs(_l[i]), std::abs(_r[i])});
    // A silent buffer has no peak to divide by and stays silent.
    const float scale = m > 0 ? peak / m : 0.f;
    Pcm pcm;
    pcm.samples.resize(_l.size() * 2);
    auto to16 = [](float v) {
        return static_cast<std::int16_t>(std::clamp(std::lround(v * 32767.f), -32767l, 32767l));
    };
    for (std::size_t i = 0; i < _l.size(); ++i) {
        pcm.samples[2 * i] = to16(_l[i] * scale);
        pcm.samples[2 * i + 1] = to16(_r[i] * scale);
    }
    return pcm;
}

}  // namespace media::synth
