#include "platform/media/AudioBackend.h"

#include "platform/base/Log.h"
#include "platform/media/SdlMixerAudio.h"
#include "platform/media/SilentAudio.h"
#include "platform/media/Sounds.h"

namespace media {

std::unique_ptr<AudioBackend> openAudio(bool headless) {
    if (headless) return std::make_unique<SilentAudio>();
    std::string error;
    if (auto device = SdlMixerAudio::open(&error)) return device;
    platform::Log::debug("Audio: the device did not open (" + error + "); playing without sound");
    return std::make_unique<SilentAudio>();
}

void loadGameSounds(AudioBackend& audio) {
    for (const std::string& name : soundEffectNames())
        if (const Pcm* pcm = cachedSound(name)) audio.loadClip(name, *pcm);
    if (const Pcm* music = cachedSound(kMusicName)) audio.loadClip(kMusicName, *music);
}

}  // namespace media
