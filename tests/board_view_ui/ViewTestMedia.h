#pragma once
// Headless apps for the view tests: the drawn sprites of the media library registered by path and,
// when fonts are at hand, text drawn with them (for screenshots).
#include <memory>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine_media/EngineMedia.h"

namespace view_test {

inline void installMedia(engine::Engine& e, bool withText) {
    engine_media::installSpritesAndText(e, withText);
}

inline engine::AppConfig headless() {
    engine::AppConfig c;
    c.mode = engine::AppConfig::Mode::Headless;
    return c;
}

}  // namespace view_test
