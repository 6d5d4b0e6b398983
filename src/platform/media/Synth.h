#pragma once
// A small additive synthesiser for the game's sounds: notes made of partials with their own decays, noise
// bursts, and a ping-pong delay. A looping buffer wraps what runs past its end round to its start, so a loop
// is seamless by construction.
#include <vector>

#include "platform/media/Pcm.h"

namespace media::synth {

struct Partial {
    float ratio = 1;  // of the note's frequency
    float gain = 1;
    float decay = 0;  // exponential decay per second; 0 holds until the release
};

struct Voice {
    std::vector<Partial> partials;  // none: one plain sine
    float attack = 0.005f;          // seconds
    float release = 0.05f;          // seconds, after the note's length
    float glide = 0;                // the pitch starts (1 + glide) times higher and settles...
    float glideTime = 0.02f;        // ...with this time constant
    float detuneCents = 0;          // a second copy detuned by this much, panned apart (chorus); 0 for none
    float vibratoHz = 0;
    float vibratoCents = 0;
};

double midiToHz(double midi);

class Buffer {
  public:
    Buffer(double seconds, bool loop);

    std::size_t frames() const { return _l.size(); }

    // A note at `start` seconds, sounding for `length` seconds plus the voice's release. pan: -1 left, 1
    // right.
    void note(double start, double hz, double length, float amp, float pan, const Voice& voice);
    // White noise through a one-pole low-pass, decaying exponentially.
    void noise(double start, double length, float amp, float cutoffHz, float decay, unsigned seed = 1);
    // Echoes that bounce between the channels.
    void pingPong(double delaySeconds, float feedback, float wet);

    // Scales the whole buffer so its peak is `peak` of full scale and converts it to 16-bit.
    Pcm toPcm(float peak) const;

  private:
    void add(std::size_t i, float l, float r);
    std::vector<float> _l, _r;
    bool _loop;
};

}  // namespace media::synth
