#pragma once
// Headless apps for the view tests: the game's drawn sprites registered by path and,
// when fonts are at hand, text drawn with them (for screenshots).
#include <memory>
#include <string>

#include "game/look/GameSprites.h"
#include "platform/engine/App.h"
#include "platform/engine_media/EngineMedia.h"
#include "support/Headless.h"

namespace view_test {

inline void installMedia(engine::Engine& e, bool withText) {
    engine_media::installSpritesAndText(e, look::gameSprites(), withText);
}

using test_support::headless;

}  // namespace view_test
