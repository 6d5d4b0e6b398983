#pragma once
// Plugs the media library into the engine: text through DejaVu Sans, a game's sprite and sound tables
// as resources, and the audio device (silent without a window).
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/media/Image.h"
#include "platform/media/MediaTables.h"

namespace engine {
class Engine;
}

namespace engine_media {

// A drawn image as an engine sprite (none for an empty image).
engine::SpritePtr toSprite(const media::Image& image, const std::string& name);

// An engine colour in the media library's eight bits a channel.
media::Color toMediaColor(engine::Color color);

// Text, the tables' sprites and sounds, and the audio device when withDevice (otherwise the silent
// backend). The tables' factories are copied.
void installMedia(engine::Engine& engine, const media::SpriteTable& sprites, const media::SoundTable& sounds,
                  bool withDevice);

// Text (optional) and the table's sprites only, for headless views that make no sound.
void installSpritesAndText(engine::Engine& engine, const media::SpriteTable& sprites, bool withText);

}  // namespace engine_media
