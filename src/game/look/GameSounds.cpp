/*
 * Builds the game's sounds in code: timed notes and noise bursts are added to a buffer, which is
 * then converted to PCM. The table from gameSounds leads to cachedSound, which looks the path up
 * and, on a miss, has synthesizeSound pick the clip function for it. Filling the table renders
 * nothing, so a clip costs time only at its first request. The cache and its mutex are the only
 * state that changes between calls.
 */
#include "game/look/GameSounds.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/media/Synth.h"

namespace look {

using namespace media;
namespace {

using synth::Buffer;
using synth::midiToHz;
using synth::Partial;
using synth::Voice;

Pcm click() {
    // The one-shot buffers are slightly longer than their last note plus its release: here 0.06 +
    // 0.02 = 0.08 s fits in 0.09 s. A longer note needs a longer buffer.
    Buffer b(0.09, false);
    Voice v;
    v.partials = {{1, 1, 55}, {2.4f, 0.25f, 110}};
    v.attack = 0.002f;
    v.release = 0.02f;
    v.glide = 0.35f;
    v.glideTime = 0.008f;
    b.note(0, 1350, 0.06, 1, 0, v);
    b.noise(0, 0.004, 0.15f, 5000, 400);
    return b.toPcm(0.4f);
}

Pcm chessMove() {
    Buffer b(0.3, false);
    // A piece on a wooden board: a few inharmonic body modes that die fast, over a short thump of noise.
    Voice wood;
    // The upper ratios are not whole multiples of the 205 Hz base, so the result reads as a knock
    // and not as a pitch. The third figure rises with the ratio, so the high modes fade first.
    wood.partials = {{1, 1, 38}, {2.36f, 0.55f, 55}, {3.9f, 0.32f, 75}, {6.1f, 0.16f, 110}};
    wood.attack = 0.0015f;
    wood.release = 0.03f;
    wood.glide = 0.08f;
    wood.glideTime = 0.01f;
    b.note(0, 205, 0.22, 1, 0, wood);
    b.noise(0, 0.035, 0.7f, 2400, 120, 7);
    b.noise(0, 0.012, 0.25f, 7000, 300, 9);
    return b.toPcm(0.8f);
}

Pcm checked() {
    Buffer b(0.8, false);
    Voice v;
    v.partials = {{1, 1, 6}, {2, 0.3f, 10}, {3, 0.18f, 14}, {5, 0.05f, 20}};
    v.attack = 0.008f;
    v.release = 0.06f;
    const double hi = midiToHz(81), lo = midiToHz(76);  // A5, E5
    // Starts are 0.17 s apart. The first three notes hold for 0.14 s and their 0.06 s release
    // carries them 0.03 s into the next, so the alert has no gaps.
    b.note(0.00, hi, 0.14, 0.9f, -0.1f, v);
    b.note(0.17, lo, 0.14, 0.9f, 0.1f, v);
    b.note(0.34, hi, 0.14, 0.9f, -0.1f, v);
    b.note(0.51, lo, 0.18, 0.9f, 0.1f, v);
    b.pingPong(0.09, 0.2f, 0.15f);
    return b.toPcm(0.6f);
}

Pcm selectPiece() {
    Buffer b(0.32, false);
    Voice v;
    v.partials = {{1, 1, 16}, {2, 0.35f, 26}, {3, 0.12f, 40}};
    v.attack = 0.003f;
    v.release = 0.05f;
    b.note(0.00, midiToHz(88), 0.09, 0.8f, -0.15f, v);  // E6
    // Enters before the first note's 0.09 s are up, so the two join into one upward step of a
    // fifth.
    b.note(0.07, midiToHz(95), 0.18, 0.8f, 0.15f, v);   // B6
    return b.toPcm(0.5f);
}

Pcm error() {
    Buffer b(0.38, false);
    Voice buzz;  // a few odd and even harmonics: buzzy, but low and soon gone
    buzz.partials = {{1, 1, 9}, {2, 0.5f, 12}, {3, 0.35f, 16}, {4, 0.2f, 20}, {5, 0.12f, 26}, {6, 0.06f, 30}};
    buzz.attack = 0.006f;
    buzz.release = 0.08f;
    buzz.glide = 0.12f;
    buzz.glideTime = 0.04f;
    buzz.detuneCents = 14;
    b.note(0, 98, 0.26, 0.8f, 0, buzz);
    Voice thud;
    thud.partials = {{1, 1, 14}};
    thud.attack = 0.003f;
    thud.release = 0.05f;
    thud.glide = 0.5f;
    thud.glideTime = 0.03f;
    b.note(0, 55, 0.2, 0.9f, 0, thud);
    b.noise(0, 0.02, 0.2f, 900, 120, 3);
    return b.toPcm(0.6f);
}

// Returned by value, so win and synthesizeMusic can each alter their copy, such as the pad's
// partials or the lead's vibrato, without affecting the other.
Voice bell() {
    Voice v;
    v.partials = {{1, 1, 2.2f}, {2, 0.4f, 4}, {3, 0.18f, 6}, {4.2f, 0.06f, 9}};
    v.attack = 0.006f;
    v.release = 0.35f;
    return v;
}

Pcm win() {
    Buffer b(2.1, false);
    const Voice v = bell();
    const int arp[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    // Starts fall at 0, 0.11, 0.22 and 0.33 s, panned from -0.3 to 0.3. The chord at 0.44 s takes
    // the fifth step, so a new spacing means moving the chord too.
    for (int i = 0; i < 4; ++i) b.note(i * 0.11, midiToHz(arp[i]), 0.35, 0.55f, -0.3f + 0.2f * i, v);
    Voice pad = bell();
    pad.partials = {{1, 1, 1.2f}, {2, 0.3f, 2}, {3, 0.1f, 3}};
    pad.attack = 0.03f;
    pad.release = 0.6f;
    pad.detuneCents = 6;
    for (int m : {60, 64, 67, 72, 76}) b.note(0.44, midiToHz(m), 0.9, 0.35f, 0, pad);
    b.note(0.44, midiToHz(48), 0.9, 0.4f, 0, pad);
    b.pingPong(0.17, 0.25f, 0.2f);
    return b.toPcm(0.7f);
}

Pcm lose() {
    Buffer b(2.2, false);
    Voice v;
    v.partials = {{1, 1, 1.5f}, {2, 0.25f, 3}, {3, 0.08f, 5}};
    v.attack = 0.02f;
    v.release = 0.25f;
    v.vibratoHz = 5;
    v.vibratoCents = 8;
    const int fall[] = {67, 63, 62, 60};  // G4 Eb4 D4 C4: C minor, falling
    const double at[] = {0, 0.3, 0.6, 0.9};
    const double len[] = {0.26, 0.26, 0.26, 0.8};
    for (int i = 0; i < 4; ++i) b.note(at[i], midiToHz(fall[i]), len[i], 0.6f, 0, v);
    // The copy keeps the melody's vibrato. This pad ends last, at 0.9 + 0.7 + 0.5 = 2.1 s, and so
    // decides the buffer's length.
    Voice pad = v;
    pad.attack = 0.15f;
    pad.release = 0.5f;
    pad.detuneCents = 7;
    for (int m : {48, 55, 63}) b.note(0.9, midiToHz(m), 0.7, 0.3f, 0, pad);  // C minor under the last note
    b.pingPong(0.21, 0.2f, 0.15f);
    return b.toPcm(0.7f);
}

}  // namespace

const std::vector<std::string>& soundEffectNames() {
    static const std::vector<std::string> names{"Sounds/click",        "Sounds/chessmove", "Sounds/checked",
                                                "Sounds/select_piece", "Sounds/error",     "Sounds/win",
                                                "Sounds/lose"};
    return names;
}

Pcm synthesizeMusic() {
    // 80 beats a minute, 8 bars of 4: Am F C G twice. The loop buffer folds the last notes' tails and the
    // echoes into the opening, so the end runs straight into the start.
    constexpr double beat = 0.75;
    constexpr int bars = 8;
    // The length is 8 * 4 * 0.75 = 24 s. Looping matters because the last bar's pad runs to 21 +
    // 2.7 + 0.9 = 24.6 s.
    Buffer b(bars * 4 * beat, true);

    // The inversions keep each voice within two semitones of its place in the next chord, also
    // from G back to Am (55 59 62 to 57 60 64).
    const int chords[4][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};  // Am F C G
    const int roots[4] = {45, 41, 48, 43};
    Voice pad;
    pad.partials = {{1, 1, 0}, {2, 0.22f, 0.3f}, {3, 0.07f, 0.6f}};
    pad.attack = 0.6f;
    pad.release = 0.9f;
    pad.detuneCents = 7;
    Voice bass;
    bass.partials = {{1, 1, 0.8f}, {2, 0.3f, 2}};
    bass.attack = 0.02f;
    bass.release = 0.3f;
    Voice pluck;
    pluck.partials = {{1, 1, 5}, {2, 0.3f, 9}, {3, 0.1f, 14}};
    pluck.attack = 0.004f;
    pluck.release = 0.15f;
    Voice lead = bell();
    lead.vibratoHz = 4.5f;
    lead.vibratoCents = 6;

    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double t = bar * 4 * beat;
        // Held for 2.7 s with a 0.9 s release, a chord outlasts its 3 s bar by 0.6 s and blends
        // into the next.
        for (int m : chords[c]) b.note(t, midiToHz(m), 4 * beat - 0.3, 0.16f, 0, pad);
        b.note(t, midiToHz(roots[c]), 1.8 * beat, 0.5f, 0, bass);
        b.note(t + 2 * beat, midiToHz(roots[c]), 1.6 * beat, 0.35f, 0, bass);
        // Eighth-note plucks over the chord, up and down, alternating sides.
        const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e)
            b.note(t + e * beat / 2, midiToHz(chords[c][pattern[e]] + 12), 0.2, 0.09f, e % 2 ? 0.4f : -0.4f,
                   pluck);
    }

    // Positions and lengths count beats from the start of the loop, not seconds. The last entry
    // ends at 30 + 2 = 32 beats, exactly 8 bars.
    struct Note {
        double beat;
        int midi;
        double beats;
    };
    const Note melody[] = {{0, 76, 1},  {1, 72, 1},  {2, 74, 2},  {4, 72, 1},  {5, 69, 1},  {6, 72, 2},
                           {8, 67, 1},  {9, 72, 1},  {10, 76, 2}, {12, 74, 3}, {16, 76, 1}, {17, 79, 1},
                           {18, 76, 1}, {19, 74, 1}, {20, 72, 2}, {22, 69, 1}, {23, 72, 1}, {24, 76, 1},
                           {25, 74, 1}, {26, 72, 2}, {28, 71, 2}, {30, 74, 2}};
    for (const Note& n : melody)
        b.note(n.beat * beat, midiToHz(n.midi), n.beats * beat * 0.9, 0.32f, 0.1f, lead);

    // The delay is 0.5625 s, one and a half pluck steps of 0.375 s, so a pluck's first echo lands
    // between two later plucks.
    b.pingPong(beat * 0.75, 0.35f, 0.3f);
    return b.toPcm(0.6f);
}

// Paths must match exactly. A new effect needs a line here as well as in soundEffectNames, or its
// table entry yields null.
std::optional<Pcm> synthesizeSound(const std::string& name) {
    if (name == "Sounds/click") return click();
    if (name == "Sounds/chessmove") return chessMove();
    if (name == "Sounds/checked") return checked();
    if (name == "Sounds/select_piece") return selectPiece();
    if (name == "Sounds/error") return error();
    if (name == "Sounds/win") return win();
    if (name == "Sounds/lose") return lose();
    if (name == kMusicName) return synthesizeMusic();
    return std::nullopt;
}

const Pcm* cachedSound(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Pcm>> cache;
    // Held through the rendering too, so two threads never render the same clip twice, though a
    // request for another clip waits meanwhile. The mutex is not recursive: synthesizeSound must
    // not call back into cachedSound.
    std::lock_guard lock(mutex);
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    auto pcm = synthesizeSound(name);
    // Unknown paths are not stored, so the map holds only real clips. Nothing is ever erased,
    // which keeps the returned pointers valid.
    if (!pcm) return nullptr;
    return cache.emplace(name, std::make_unique<Pcm>(std::move(*pcm))).first->second.get();
}

const media::SoundTable& gameSounds() {
    static const media::SoundTable table = [] {
        media::SoundTable t;
        // A copy, so that adding the music leaves the effects list unchanged.
        std::vector<std::string> names = soundEffectNames();
        names.push_back(kMusicName);
        // Each factory owns its copy of the name, because the vector is gone once the table is
        // built.
        for (const std::string& name : names) t[name] = [name] { return cachedSound(name); };
        return t;
    }();
    return table;
}

}  // namespace look
