#pragma once
// Plugs the media library into the engine: text through DejaVu Sans, the drawn sprites and the
// synthesised sounds as resources, and the audio device (silent without a window).
namespace engine {
class Engine;
}

namespace game {

void installMedia(engine::Engine& engine, bool withDevice);

}  // namespace game
