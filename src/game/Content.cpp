// Sprites and sounds of the game, made by our own code.
#include "game/Art.h"
#include "game/GameContent.h"
#include "platform/engine/Engine.h"

namespace game {

void registerArt(engine::Engine& engine) {
    engine::Resources& r = engine.resources();
    // Drawn at half the canvas and stretched: the gradient has no detail to lose.
    r.addSpriteFactory("ui/menu_background", [] { return art::background(540, 960); });
}

}  // namespace game
