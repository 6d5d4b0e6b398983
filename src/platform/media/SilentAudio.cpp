/*
 * Models playback as bookkeeping: clip lengths sit in a map, each player's state in a vector, and
 * requests on a valid player are appended to an event log. A player id is an index into that
 * vector, so the methods that take one go through find() first and ignore an id out of range. Time
 * moves only in advance(), which counts one-shots down.
 */
#include "platform/media/SilentAudio.h"

#include <algorithm>

namespace media {

bool SilentAudio::loadClip(const std::string& clip, const Pcm& pcm) {
    // Loading a name again replaces its length, but a player already started keeps the time play()
    // copied for it.
    _clipSeconds[clip] = pcm.seconds();
    return true;
}

bool SilentAudio::hasClip(const std::string& clip) const {
    return _clipSeconds.count(clip) != 0;
}

PlayerId SilentAudio::createPlayer() {
    _players.emplace_back();
    // Ids start at 0 and stay valid, since players are never removed.
    return static_cast<PlayerId>(_players.size() - 1);
}

const SilentAudio::Player* SilentAudio::find(PlayerId id) const {
    return id >= 0 && id < static_cast<PlayerId>(_players.size()) ? &_players[id] : nullptr;
}

void SilentAudio::play(PlayerId id, const std::string& clip, bool loop) {
    if (!find(id)) return;
    Player& p = _players[id];
    p.clip = clip;
    auto it = _clipSeconds.find(clip);
    // An unknown or empty clip ends at once, as it would on a device.
    p.playing = it != _clipSeconds.end() && it->second > 0;
    p.looped = loop;
    p.remaining = p.playing ? it->second : 0;
    _events.push_back({AudioEvent::Kind::Play, id, clip, loop, p.volume});
}

void SilentAudio::stop(PlayerId id) {
    if (!find(id)) return;
    Player& p = _players[id];
    p.playing = false;
    // Logged even if the player was idle; its clip name is kept.
    _events.push_back({AudioEvent::Kind::Stop, id, p.clip, p.looped, p.volume});
}

void SilentAudio::setVolume(PlayerId id, float volume) {
    if (!find(id)) return;
    Player& p = _players[id];
    p.volume = std::clamp(volume, 0.f, 1.f);
    _events.push_back({AudioEvent::Kind::Volume, id, p.clip, p.looped, p.volume});
}

float SilentAudio::volume(PlayerId id) const {
    const Player* p = find(id);
    return p ? p->volume : 0.f;
}

bool SilentAudio::isPlaying(PlayerId id) const {
    const Player* p = find(id);
    return p && p->playing;
}

std::string SilentAudio::clipName(PlayerId id) const {
    const Player* p = find(id);
    return p ? p->clip : std::string();
}

void SilentAudio::advance(double seconds) {
    for (Player& p : _players) {
        if (!p.playing || p.looped) continue;
        p.remaining -= seconds;
        // A 1.5 s clip has 0.5 s left after advance(1.0) and ends at advance(0.5), with no Stop
        // event.
        if (p.remaining <= 0) p.playing = false;
    }
}

std::vector<AudioEvent> SilentAudio::played() const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : _events)
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e);
    return out;
}

}  // namespace media
