#pragma once
// The device backend on SDL_mixer: one mixer channel per player, clips as Mix_Chunks converted to the
// device's format from an in-memory WAV.
#include <map>
#include <memory>
#include <vector>

#include "platform/media/AudioBackend.h"

struct Mix_Chunk;

namespace media {

class SdlMixerAudio : public AudioBackend {
  public:
    // Opens SDL's audio subsystem and the mixer; nothing when the device cannot open or another backend
    // holds it (reason in *error). One at a time per process.
    static std::unique_ptr<SdlMixerAudio> open(std::string* error = nullptr);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    std::string name() const override { return "sdl_mixer"; }
    bool loadClip(const std::string& clip, const Pcm& pcm) override;
    bool hasClip(const std::string& clip) const override;
    PlayerId createPlayer() override;
    int playerCount() const override { return static_cast<int>(_players.size()); }
    void play(PlayerId player, const std::string& clip, bool loop) override;
    void stop(PlayerId player) override;
    void setVolume(PlayerId player, float volume) override;
    float volume(PlayerId player) const override;
    bool isPlaying(PlayerId player) const override;
    std::string clipName(PlayerId player) const override;

  private:
    SdlMixerAudio() = default;
    struct Player {
        std::string clip;
        float volume = 1;
    };
    bool valid(PlayerId id) const { return id >= 0 && id < static_cast<PlayerId>(_players.size()); }
    std::map<std::string, Mix_Chunk*> _clips;
    std::vector<Player> _players;
};

}  // namespace media
