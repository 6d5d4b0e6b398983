#pragma once
// Headless apps for the view tests: the drawn sprites of the media library registered by path and,
// when fonts are at hand, text drawn with them (for screenshots).
#include <memory>
#include <string>

#include "platform/engine/App.h"
#include "platform/media/Font.h"
#include "platform/media/Sprites.h"

namespace view_test {

inline engine::SpritePtr toSprite(const media::Image& image, const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->width = image.width;
    s->height = image.height;
    s->rgba = image.pixels;
    s->name = name;
    return s;
}

class FontText : public engine::TextRenderer {
  public:
    engine::SpritePtr renderText(const std::string& utf8, int px, bool bold, int wrap) override {
        media::Fonts* fonts = media::Fonts::shared();
        if (!fonts || utf8.empty()) return nullptr;
        media::TextStyle st;
        st.size = px;
        st.bold = bold;
        st.wrapWidth = wrap;
        st.centred = true;
        return toSprite(fonts->renderText(utf8, st), utf8);
    }
};

inline void installMedia(engine::Engine& e, bool withText) {
    for (const auto& [path, factory] : media::defaultSprites()) {
        const std::string p = path;
        auto make = factory;
        e.resources().addSpriteFactory(p, [p, make] { return toSprite(make(), p); });
    }
    if (withText) e.setTextRenderer(std::make_unique<FontText>());
}

inline engine::AppConfig headless() {
    engine::AppConfig c;
    c.mode = engine::AppConfig::Mode::Headless;
    return c;
}

}  // namespace view_test
