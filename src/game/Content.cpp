// Sprites of the game that come with its content rather than with the media tables.
#include "game/GameContent.h"
#include "game/look/BoardSprites.h"
#include "platform/engine/Engine.h"
#include "platform/engine_media/EngineMedia.h"

namespace game {

void registerArt(engine::Engine& engine) {
    engine::Resources& r = engine.resources();
    // Drawn at half the canvas and stretched: the gradient has no detail to lose.
    r.addSpriteFactory("ui/menu_background",
                       [] { return engine_media::toSprite(look::menuBackground(540, 960), ""); });
}

}  // namespace game
