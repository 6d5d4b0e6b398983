#include "platform/media/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace media {
namespace {
// Mixer channels are process-wide, so two backends would play over each other's players.
bool gOpen = false;
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string* error) {
    if (gOpen) {
        if (error) *error = "SDL_mixer: the audio device is already open in this process";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(Pcm::kSampleRate, AUDIO_S16SYS, Pcm::kChannels, 1024) != 0) {
        if (error) *error = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Channels are allocated as players are created.
    Mix_AllocateChannels(0);
    gOpen = true;
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
    // Halt first: a chunk must not be freed while a channel still reads it.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _clips) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool SdlMixerAudio::loadClip(const std::string& clip, const Pcm& pcm) {
    if (pcm.samples.empty()) return false;
    // Through a WAV in memory, so SDL_mixer converts to whatever format the device actually opened with.
    const std::vector<std::uint8_t> wav = encodeWav(pcm);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return false;
    auto it = _clips.find(clip);
    if (it != _clips.end()) {
        // Channels still playing the old chunk must stop before it goes.
        for (int ch = 0; ch < static_cast<int>(_players.size()); ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
        it->second = chunk;
    } else {
        _clips.emplace(clip, chunk);
    }
    return true;
}

bool SdlMixerAudio::hasClip(const std::string& clip) const {
    return _clips.count(clip) != 0;
}

PlayerId SdlMixerAudio::createPlayer() {
    _players.emplace_back();
    const int id = static_cast<int>(_players.size()) - 1;
    Mix_AllocateChannels(static_cast<int>(_players.size()));
    Mix_Volume(id, MIX_MAX_VOLUME);
    return id;
}

void SdlMixerAudio::play(PlayerId id, const std::string& clip, bool loop) {
    if (!valid(id)) return;
    _players[id].clip = clip;
    Mix_HaltChannel(id);
    auto it = _clips.find(clip);
    if (it == _clips.end()) return;
    Mix_Volume(id, static_cast<int>(std::lround(_players[id].volume * MIX_MAX_VOLUME)));
    Mix_PlayChannel(id, it->second, loop ? -1 : 0);
}

void SdlMixerAudio::stop(PlayerId id) {
    if (valid(id)) Mix_HaltChannel(id);
}

void SdlMixerAudio::setVolume(PlayerId id, float volume) {
    if (!valid(id)) return;
    _players[id].volume = std::clamp(volume, 0.f, 1.f);
    Mix_Volume(id, static_cast<int>(std::lround(_players[id].volume * MIX_MAX_VOLUME)));
}

float SdlMixerAudio::volume(PlayerId id) const {
    return valid(id) ? _players[id].volume : 0.f;
}

bool SdlMixerAudio::isPlaying(PlayerId id) const {
    return valid(id) && Mix_Playing(id) != 0;
}

std::string SdlMixerAudio::clipName(PlayerId id) const {
    return valid(id) ? _players[id].clip : std::string();
}

}  // namespace media
