#pragma once
// A backend that plays nothing and records what it was asked to play (headless runs and tests). A one-shot
// counts as playing for its clip's length of advance() time; a looped clip until stopped.
#include <map>
#include <vector>

#include "platform/media/AudioBackend.h"

namespace media {

struct AudioEvent {
    enum class Kind { Play, Stop, Volume };
    Kind kind;
    PlayerId player;
    std::string clip;  // Play: the clip; otherwise the player's clip at the time
    bool looped = false;
    float volume = 1;  // Play: the player's volume; Volume: the new volume
};

class SilentAudio : public AudioBackend {
  public:
    std::string name() const override { return "silent"; }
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
    void advance(double seconds) override;

    const std::vector<AudioEvent>& events() const { return _events; }
    // The Play events only, in order.
    std::vector<AudioEvent> played() const;

  private:
    struct Player {
        std::string clip;
        float volume = 1;
        bool playing = false;
        bool looped = false;
        double remaining = 0;
    };
    const Player* find(PlayerId id) const;
    std::map<std::string, double> _clipSeconds;
    std::vector<Player> _players;
    std::vector<AudioEvent> _events;
};

}  // namespace media
