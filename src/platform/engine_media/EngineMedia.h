#pragma once
// Plugs the media library into the engine: text through DejaVu Sans, the drawn sprites and the
// synthesised sounds as resources, and the audio device (silent without a window).
#include <string>

#include "platform/engine/Resources.h"
#include "platform/media/Image.h"

namespace engine {
class Engine;
}

namespace engine_media {

// A drawn image as an engine sprite (none for an empty image).
engine::SpritePtr toSprite(const media::Image& image, const std::string& name);

// Text, sprites and sounds, and the audio device when withDevice (otherwise the silent backend).
void installMedia(engine::Engine& engine, bool withDevice);

// Text (optional) and the drawn sprites only, for headless views that make no sound.
void installSpritesAndText(engine::Engine& engine, bool withText);

}  // namespace engine_media
