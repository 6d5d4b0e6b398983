#pragma once
// Audio output behind one interface: clips loaded by name from PCM, and player channels that play one clip
// once or looped at a volume. Players are numbered from 0 in creation order and live as long as the
// backend. Main thread only.
#include <memory>
#include <string>

#include "platform/media/MediaTables.h"
#include "platform/media/Pcm.h"

namespace media {

using PlayerId = int;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual std::string name() const = 0;

    // Replaces a clip of the same name. False when the backend cannot take it (then playing it plays
    // nothing).
    virtual bool loadClip(const std::string& clip, const Pcm& pcm) = 0;
    virtual bool hasClip(const std::string& clip) const = 0;

    virtual PlayerId createPlayer() = 0;
    virtual int playerCount() const = 0;

    // Starts the clip on the player from its beginning, replacing what the player was playing. An unknown
    // clip or player plays nothing. The player keeps the clip's name either way, like a player whose clip
    // was set.
    virtual void play(PlayerId player, const std::string& clip, bool loop) = 0;
    virtual void stop(PlayerId player) = 0;
    // 0..1, clamped; applies at once, also to a clip that is playing.
    virtual void setVolume(PlayerId player, float volume) = 0;
    virtual float volume(PlayerId player) const = 0;
    virtual bool isPlaying(PlayerId player) const = 0;
    // The name of the clip last given to the player; empty before the first play.
    virtual std::string clipName(PlayerId player) const = 0;

    // Time passing, for backends without a device (SilentAudio ends one-shots by it); no-op otherwise.
    virtual void advance(double /*seconds*/) {}
};

// The device backend when the audio device opens; otherwise SilentAudio with a log line, so the game keeps
// running without sound. headless asks for SilentAudio directly.
std::unique_ptr<AudioBackend> openAudio(bool headless);

// Loads every clip of the table into the backend, each under its path.
void loadSounds(AudioBackend& audio, const SoundTable& sounds);

}  // namespace media
