/*
 * Builds the object trees the screens are made of. The game objects here all come from rect, which
 * places one under a parent; image and text add a component to it, and panel renders a face bitmap
 * and hands it to image. The composite widgets stack these pieces and put their interactive
 * component on the outermost object, the one carrying the caller's name. Returned pointers refer
 * to objects and components already in the tree, so a caller may adjust them but does not attach
 * them again.
 */
#include "game/Ui.h"

#include "platform/engine/Engine.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"
#include "shell/ui/widgets/BasicButton.h"

namespace ui {

engine::GameObject* rect(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                         engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform.localPosition = pos;
    go->transform.size = size;
    return go;
}

engine::GameObject* fill(engine::GameObject* parent, const std::string& name) {
    // localPosition is relative to the parent, so this covers the canvas only when the parent
    // itself sits at the canvas's origin.
    return rect(parent, name, {0, 0}, {engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight});
}

engine::Image* image(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color color, engine::SpritePtr sprite) {
    auto* img = rect(parent, name, pos, size)->addComponent<engine::Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    return img;
}

engine::Image* panel(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color top, engine::Color bottom, float radius, float gloss,
                     engine::Color border) {
    using engine_media::toMediaColor;
    // The face is rendered at the rect's size with fractions cut off: a size.x of 100.6 gives a
    // bitmap 100 wide, while the rect keeps 100.6.
    media::FaceStyle f;
    f.width = int(size.x);
    f.height = int(size.y);
    f.radius = radius;
    f.top = toMediaColor(top);
    f.bottom = toMediaColor(bottom);
    f.gloss = gloss;
    // A border with zero alpha leaves the style's own border fields alone; any other is 4 wide,
    // however faint.
    if (border.a > 0) {
        f.border = 4;
        f.borderColor = toMediaColor(border);
    }
    // The gradient and border are already in the bitmap, so the Image colour is plain white.
    return image(parent, name, pos, size, engine::Color::white(), engine_media::toSprite(media::face(f), ""));
}

engine::Text* text(engine::GameObject* parent, const std::string& name, const std::string& content,
                   engine::Vec2 pos, engine::Vec2 size, int fontSize, engine::Color color, bool bold,
                   engine::TextAnchor anchor) {
    auto* t = rect(parent, name, pos, size)->addComponent<engine::Text>();
    t->text = content;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = anchor;
    return t;
}

BasicButton* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                    engine::Vec2 pos, engine::Vec2 size, engine::Color top, engine::Color bottom,
                    int fontSize) {
    // The corner radius follows the height: a button 120 tall gets a radius of 36.
    engine::Image* face = panel(parent, name, pos, size, top, bottom, size.y * 0.3f, 0.18f,
                                engine::Color::rgba8(255, 255, 255, 60));
    face->gameObject()->addComponent<engine::Button>();
    text(face->gameObject(), "Label", label, {0, 4}, size, fontSize, engine::Color::white(), true);
    return face->gameObject()->addComponent<BasicButton>();
}

engine::Toggle* choice(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::Vec2 pos, engine::Vec2 size, engine::ToggleGroup* group) {
    engine::Image* back = panel(parent, name, pos, size, color::slot, color::slot, 26, 0,
                                engine::Color::rgba8(90, 110, 170, 140));
    engine::Image* on = panel(back->gameObject(), "On", {0, 0}, size, engine::Color::rgba8(222, 140, 48),
                              engine::Color::rgba8(176, 98, 26), 26, 0.15f);
    // On covers the whole slot, so it is kept out of hit testing; the Toggle sits on the object
    // behind it.
    on->raycastTarget = false;
    text(back->gameObject(), "Label", label, {0, 2}, size, 44, color::cream, true);
    auto* t = back->gameObject()->addComponent<engine::Toggle>();
    t->graphic = on;
    t->group = group;
    return t;
}

engine::Toggle* checkbox(engine::GameObject* parent, const std::string& name, engine::Vec2 pos) {
    engine::Image* back = panel(parent, name, pos, {96, 96}, color::slot, color::slot, 24, 0,
                                engine::Color::rgba8(90, 110, 170, 160));
    engine::Image* on = panel(back->gameObject(), "On", {0, 0}, {72, 72}, color::gold,
                              engine::Color::rgba8(214, 150, 50), 18, 0.2f);
    on->raycastTarget = false;
    // Unlike the label in choice, which hangs under the slot, the mark is a child of On and so
    // belongs to the Toggle's graphic.
    text(on->gameObject(), "Check", "\xE2\x9C\x93", {0, 0}, {72, 72}, 58, color::ink, true);
    auto* t = back->gameObject()->addComponent<engine::Toggle>();
    t->graphic = on;
    return t;
}

engine::Slider* slider(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, float width) {
    // A taller invisible hit area around the thin track makes the slider easy to grab.
    engine::Image* area = image(parent, name, pos, {width, 90}, engine::Color::clear());
    // A radius of 11 is half the height of 22, so the track ends in half circles.
    panel(area->gameObject(), "Track", {0, 0}, {width, 22}, color::slot, color::slot, 11)->raycastTarget =
        false;
    engine::Image* fillImage = panel(area->gameObject(), "Fill", {0, 0}, {width, 22}, color::gold,
                                     engine::Color::rgba8(214, 150, 50), 11);
    fillImage->raycastTarget = false;
    engine::Image* handle =
        image(area->gameObject(), "Handle", {0, 0}, {64, 64}, engine::Color::white(),
              engine_media::toSprite(media::roundFace(64, engine_media::toMediaColor(color::cream), 4,
                                                      engine_media::toMediaColor(color::gold)),
                                     ""));
    // Track, fill and handle all ignore raycasts, so a press on them is left to the area, which
    // holds the Slider.
    handle->raycastTarget = false;
    auto* s = area->gameObject()->addComponent<engine::Slider>();
    s->fillRect = fillImage->gameObject();
    s->handleRect = handle->gameObject();
    s->targetGraphic = handle;
    return s;
}

}  // namespace ui
