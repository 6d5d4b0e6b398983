/*
 * Picks the audio output, falling back to the silent one when the device fails, and fills a
 * backend from a sound table.
 */
#include "platform/media/AudioBackend.h"

#include "platform/base/Log.h"
#include "platform/media/SdlMixerAudio.h"
#include "platform/media/SilentAudio.h"

namespace media {

std::unique_ptr<AudioBackend> openAudio(bool headless) {
    if (headless) return std::make_unique<SilentAudio>();
    std::string error;
    if (auto device = SdlMixerAudio::open(&error)) return device;
    platform::Log::debug("Audio: the device did not open (" + error + "); playing without sound");
    return std::make_unique<SilentAudio>();
}

void loadSounds(AudioBackend& audio, const SoundTable& sounds) {
    // Entries without a factory or samples are skipped; the others still load.
    for (const auto& [path, make] : sounds)
        if (const Pcm* pcm = make ? make() : nullptr) audio.loadClip(path, *pcm);
}

}  // namespace media
