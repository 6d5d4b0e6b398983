/*
 * Every widget here starts from rect, which creates the object under its parent and sets its place
 * and size; text and button then add their components to that object, and button calls text for
 * its label.
 */
#include "session/ui/GameScreenKit.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"

namespace game_screen_kit {

engine::GameObject* rect(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                         engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform.localPosition = pos;
    go->transform.size = size;
    return go;
}

engine::Text* text(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                   const std::string& value, int fontSize, bool bold, engine::TextAnchor align,
                   engine::Color color) {
    auto* t = rect(name, parent, pos, size)->addComponent<engine::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->bold = bold;
    t->alignment = align;
    t->color = color;
    return t;
}

BasicButton* button(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& iconPath, const std::string& label, int fontSize) {
    media::PanelStyle st;
    st.width = static_cast<int>(size.x);
    st.height = static_cast<int>(size.y);
    // Half the shorter side makes the ends full half circles: 300 by 120 gives a radius of 60.
    st.radius = std::min(size.x, size.y) / 2;
    st.fill = media::Color::hex(0x34425E);
    st.fillBottom = media::Color::hex(0x222B3D);
    st.borderWidth = 4;
    st.border = media::Color::hex(0x8FA3C8);
    auto* bg = rect(name, parent, pos, size)->addComponent<engine::Image>();
    // The face is drawn once for this size; nothing here redraws it if the object is resized
    // later.
    bg->sprite = engine_media::toSprite(media::panel(st), "panel");
    engine::GameObject* go = bg->gameObject();
    go->addComponent<engine::Button>();
    engine::Image* front = nullptr;
    if (!iconPath.empty()) {
        const float iconSize = std::min(size.x, size.y) * 0.55f;
        // Beside a label the icon's centre sits half a height in from the left edge: at 300 by
        // 120, x is -150 + 60 = -90.
        const float x = label.empty() ? 0 : -size.x / 2 + size.y * 0.5f;
        front = rect("Icon", go, {x, 0}, {iconSize, iconSize})->addComponent<engine::Image>();
        front->sprite = engine::resources().loadSprite(iconPath);
        front->raycastTarget = false;
        front->preserveAspect = true;
    }
    if (!label.empty()) {
        // With an icon the label's box gives up half a height on the left and keeps its right
        // edge: at 300 by 120 it is 240 wide, centred at 30.
        const float x = iconPath.empty() ? 0 : size.y * 0.25f;
        const float w = iconPath.empty() ? size.x - 16 : size.x - size.y * 0.5f;
        text("Label", go, {x, 0}, {w, size.y}, label, fontSize, true);
    }
    auto* b = go->addComponent<BasicButton>();
    // Stays null when iconPath is empty.
    b->frontImage = front;
    return b;
}

}  // namespace game_screen_kit
