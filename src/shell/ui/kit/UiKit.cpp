/*
 * Builds widgets in layers: rect creates and places an object, image and text put a component on
 * it, and the panels, buttons, toggles and slider are composed from those. The resize functions
 * find child parts by the names the builders gave them, such as "Icon", "Label", "On" or "Track",
 * so a renamed part is no longer laid out. They stop early when the size is unchanged, which suits
 * calls from a layout function. Layouts run through onCanvasSize, while touchTarget and safeInsets
 * turn screen data, or values set by hand, into canvas units.
 */
#include "shell/ui/kit/UiKit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"
#include "shell/ui/widgets/BasicButton.h"

namespace ui {

namespace {

using engine_media::toMediaColor;

// Carries the function given to onCanvasSize and runs it on waking and on each resize. The
// function is assigned after the component is added, so the empty check in apply covers an Awake
// that comes before the assignment.
class CanvasLayout : public engine::Component {
  public:
    std::function<void(engine::Vec2)> layout;

  protected:
    void Awake() override { apply(engine::canvasSize()); }
    void OnCanvasResized(engine::Vec2 size) override { apply(size); }

  private:
    void apply(engine::Vec2 size) {
        if (layout) layout(size);
    }
};

// Zero or less means no value was set, and touchTarget then asks the platform.
float gScreenPoints = 0;
Insets gInsets;
// Nothing sets this back to false, so after one setSafeInsets call the platform's insets are no
// longer read, even if the given insets were all zero.
bool gInsetsSetByHand = false;

// Places the "Icon" and "Label" children for a button of this size. A part whose flag is false, or
// that does not exist, is left alone, and a font of 0 leaves the text size as it is.
void placeFaceParts(engine::GameObject* go, engine::Vec2 size, bool withIcon, bool withLabel, int font = 0) {
    // Alone the icon sits in the middle; with a label it leads on the left.
    if (engine::GameObject* icon = withIcon ? go->find("Icon") : nullptr) {
        const float iconSize = std::min(size.x, size.y) * 0.55f;
        // On a 300 by 100 button with a label the icon is 55 wide and centred at -150 + 55 = -95,
        // so it starts 27.5 in from the left edge.
        icon->transform.localPosition = {withLabel ? -size.x / 2 + size.y * 0.55f : 0.f, 0};
        icon->transform.size = {iconSize, iconSize};
    }
    if (engine::GameObject* label = withLabel ? go->find("Label") : nullptr) {
        label->transform.localPosition = {withIcon ? size.y * 0.25f : 0.f, 0};
        label->transform.size = {withIcon ? size.x - size.y * 0.5f : size.x - 16, size.y};
        // A label that would run past its room is drawn smaller (a bold glyph is about 0.62 em wide).
        if (auto* t = label->getComponent<engine::Text>(); t && font > 0) {
            const float room = withIcon ? size.x - size.y * 1.05f : size.x - 24;
            const float glyphs = float(std::max<std::size_t>(1, t->text.size()));
            // With an icon on a 300 by 100 button the room is 300 - 105 = 195, so ten characters
            // give 195 / 6.2, cut to 31, and a font of 44 becomes 31. The result does not go below
            // 22, even if the text then overruns, and counting at least one glyph avoids a
            // division by zero for an empty label.
            t->fontSize = std::max(22, std::min(font, int(room / (glyphs * 0.62f))));
        }
    }
}

}  // namespace

// The points across the short side come from the value set by hand, then the platform, then a
// guess from the shape. With only the guess, a 1080 by 1920 canvas has a ratio of 1.78 and counts
// as 360 points, giving 44 * 1080 / 360 = 132. A 1080 by 1440 canvas counts as 600 points, giving
// 79.2, rounded up to 80 so the target does not fall short of 44 points.
float touchTarget(engine::Vec2 canvas) {
    constexpr float kPoints = 44;
    const float shortSide = std::min(canvas.x, canvas.y), longSide = std::max(canvas.x, canvas.y);
    const float platformPoints = engine::screenShortSidePoints();
    const float points = gScreenPoints > 0     ? gScreenPoints
                         : platformPoints > 0 ? platformPoints
                                              : (longSide >= 1.5f * shortSide ? 360.f : 600.f);
    return std::ceil(kPoints * shortSide / points);
}

void setScreenPoints(float shortSidePoints) {
    gScreenPoints = shortSidePoints;
}

void setSafeInsets(Insets insets) {
    gInsets = insets;
    gInsetsSetByHand = true;
}

// Unless a test set them, the platform's insets (fractions of the window) are read at each layout, so a
// turn of the phone that moves the notch is followed with the new size.
Insets safeInsets() {
    if (gInsetsSetByHand) return gInsets;
    const engine::SafeAreaInsets f = engine::safeAreaInsets();
    const engine::Vec2 c = engine::canvasSize();
    return {f.left * c.x, f.top * c.y, f.right * c.x, f.bottom * c.y};
}

Area safeArea(engine::Vec2 canvas) {
    const Insets i = safeInsets();
    // Since y points up, a larger top inset moves the centre down: top 100 and bottom 40 give a
    // centre y of (40 - 100) / 2 = -30 and a height 140 smaller than the canvas.
    return {{(i.left - i.right) / 2, (i.bottom - i.top) / 2},
            {canvas.x - i.left - i.right, canvas.y - i.top - i.bottom}};
}

void onCanvasSize(engine::GameObject* object, std::function<void(engine::Vec2)> layout) {
    // Laid out at once as well: a builder that reads sizes right after the call sees them placed.
    layout(engine::canvasSize());
    // The move comes after the direct call because a moved-from function can't be relied on. The
    // layout may run again with the same size when the component wakes, so repeating it must give
    // the same result.
    object->addComponent<CanvasLayout>()->layout = std::move(layout);
}

engine::GameObject* rect(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                         engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform.localPosition = pos;
    go->transform.size = size;
    return go;
}

engine::GameObject* fill(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = rect(parent, name, {0, 0}, engine::canvasSize());
    // The raw pointer is sound here because the function is stored in a component on the same
    // object.
    onCanvasSize(go, [go](engine::Vec2 canvas) { go->transform.size = canvas; });
    return go;
}

engine::Image* image(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color color, engine::SpritePtr sprite) {
    auto* img = rect(parent, name, pos, size)->addComponent<engine::Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    return img;
}

engine::Image* backdrop(engine::GameObject* parent, const std::string& name, engine::Color color,
                        engine::SpritePtr sprite, bool taps) {
    auto* img = fill(parent, name)->addComponent<engine::Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    img->raycastTarget = taps;
    return img;
}

engine::Image* picture(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                       engine::Vec2 size, engine::SpritePtr sprite, bool taps) {
    engine::Image* img = image(parent, name, pos, size, engine::Color::white(), std::move(sprite));
    img->raycastTarget = taps;
    return img;
}

engine::Image* panel(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color top, engine::Color bottom, float radius, float gloss,
                     engine::Color border) {
    // The gradient, gloss and border are drawn into the sprite, so the image's own colour stays
    // white.
    return image(parent, name, pos, size, engine::Color::white(),
                 panelFace(size, top, bottom, radius, gloss, border));
}

// The margin of 24 is the total for each axis, 12 on either side of a centred window. A 1000 by
// 1600 window on a 1080 by 1200 canvas gets the smaller of 1056 / 1000 and 1176 / 1600, so 0.735.
// The 1 in the list keeps a small window from being enlarged. Both sides of size must be above
// zero.
float fitScale(engine::Vec2 size, engine::Vec2 canvas) {
    constexpr float kMargin = 24;
    return std::min({1.f, (canvas.x - kMargin) / size.x, (canvas.y - kMargin) / size.y});
}

engine::SpritePtr panelFace(engine::Vec2 size, engine::Color top, engine::Color bottom, float radius,
                            float gloss, engine::Color border) {
    media::FaceStyle f;
    f.width = int(size.x);
    f.height = int(size.y);
    f.radius = radius;
    f.top = toMediaColor(top);
    f.bottom = toMediaColor(bottom);
    f.gloss = gloss;
    // A border colour with zero alpha, the default, leaves the border settings of FaceStyle
    // untouched; any visible one gets a width of 4.
    if (border.a > 0) {
        f.border = 4;
        f.borderColor = toMediaColor(border);
    }
    return engine_media::toSprite(media::face(f), "");
}

engine::SpritePtr panelSprite(engine::Vec2 size, float radius, engine::Color top, engine::Color bottom,
                              float border, engine::Color borderColor, bool shadow) {
    media::PanelStyle st;
    st.width = int(size.x);
    st.height = int(size.y);
    st.radius = radius;
    st.fill = toMediaColor(top);
    st.fillBottom = toMediaColor(bottom);
    st.borderWidth = border;
    st.border = toMediaColor(borderColor);
    st.shadow = shadow;
    return engine_media::toSprite(media::panel(st), "panel");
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
    // The corner radius follows the height, so a button 120 tall gets corners of 36.
    engine::Image* face = panel(parent, name, pos, size, top, bottom, size.y * 0.3f, 0.18f,
                                engine::Color::rgba8(255, 255, 255, 60));
    face->gameObject()->addComponent<engine::Button>();
    text(face->gameObject(), "Label", label, {0, 4}, size, fontSize, engine::Color::white(), true);
    return face->gameObject()->addComponent<BasicButton>();
}

BasicButton* faceButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                        engine::Vec2 pos, engine::Vec2 size, engine::SpritePtr face,
                        const std::string& iconPath, int fontSize) {
    engine::GameObject* go = picture(parent, name, pos, size, std::move(face), true)->gameObject();
    go->addComponent<engine::Button>();
    engine::Image* front = nullptr;
    if (!iconPath.empty()) {
        // The icon keeps picture's default of taking no taps, so a press on it goes to the face,
        // which was created with taps on.
        front = picture(go, "Icon", {0, 0}, size, engine::resources().loadSprite(iconPath));
        front->preserveAspect = true;
    }
    if (!label.empty()) text(go, "Label", label, {0, 0}, size, fontSize, engine::Color::white(), true);
    placeFaceParts(go, size, !iconPath.empty(), !label.empty());
    auto* b = go->addComponent<BasicButton>();
    b->frontImage = front;
    // The requested size is kept apart from the text's current one, so reshapeButton fits from it
    // each time and a label shrunk for a narrow shape can grow back.
    b->labelFont = fontSize;
    return b;
}

void reshapeButton(BasicButton* button, engine::Vec2 size, engine::SpritePtr face) {
    engine::GameObject* go = button->gameObject();
    // The face is not looked at when the size is equal, so a different sprite for the same size is
    // not taken up. The caller has to draw the face for the new size.
    if (go->transform.size == size) return;
    go->transform.size = size;
    if (auto* img = go->getComponent<engine::Image>()) img->sprite = std::move(face);
    placeFaceParts(go, size, go->find("Icon") != nullptr, go->find("Label") != nullptr, button->labelFont);
}

engine::SpritePtr plainFace(engine::Vec2 size) {
    // Half the shorter side makes the ends fully round: a 200 by 80 button gets a radius of 40,
    // and a square one becomes a circle.
    return panelSprite(size, std::min(size.x, size.y) / 2, engine::Color::rgba8(0x34, 0x42, 0x5E),
                       engine::Color::rgba8(0x22, 0x2B, 0x3D), 4, engine::Color::rgba8(0x8F, 0xA3, 0xC8));
}

BasicButton* plainButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                         engine::Vec2 pos, engine::Vec2 size, const std::string& iconPath, int fontSize) {
    return faceButton(parent, name, label, pos, size, plainFace(size), iconPath, fontSize);
}

engine::Toggle* choice(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::Vec2 pos, engine::Vec2 size, engine::ToggleGroup* group) {
    engine::Image* back = panel(parent, name, pos, size, color::slot, color::slot, 26, 0,
                                engine::Color::rgba8(90, 110, 170, 140));
    engine::Image* on = panel(back->gameObject(), "On", {0, 0}, size, engine::Color::rgba8(222, 140, 48),
                              engine::Color::rgba8(176, 98, 26), 26, 0.15f);
    // The lit panel covers the whole slot, so it must let taps through to the slot below, which
    // holds the toggle.
    on->raycastTarget = false;
    text(back->gameObject(), "Label", label, {0, 2}, size, 44, color::cream, true);
    auto* t = back->gameObject()->addComponent<engine::Toggle>();
    t->graphic = on;
    t->group = group;
    return t;
}

// Expects a toggle made by choice, as its Image is used directly. The colours, radius 26 and gloss
// repeat those in choice, so a change to the look has to be made in both places or a segment
// changes its look when resized.
void resizeChoice(engine::Toggle* toggle, engine::Vec2 size) {
    engine::GameObject* go = toggle->gameObject();
    if (go->transform.size == size) return;
    go->transform.size = size;
    go->getComponent<engine::Image>()->sprite =
        panelFace(size, color::slot, color::slot, 26, 0, engine::Color::rgba8(90, 110, 170, 140));
    if (auto* on = go->find("On")) {
        on->transform.size = size;
        on->getComponent<engine::Image>()->sprite =
            panelFace(size, engine::Color::rgba8(222, 140, 48), engine::Color::rgba8(176, 98, 26), 26, 0.15f);
    }
    if (auto* label = go->find("Label")) label->transform.size = size;
}

engine::Toggle* checkRow(engine::GameObject* parent, const std::string& name, const std::string& label,
                         engine::Vec2 pos, engine::Vec2 size, int fontSize) {
    // This clear image is the hit area for the whole row. The box and its mark take no taps, so a
    // press on them counts as a press on the row.
    engine::Image* area = image(parent, name, pos, size, engine::Color::clear());
    engine::Image* box = panel(area->gameObject(), "Box", {0, 0}, {96, 96}, color::slot, color::slot, 24, 0,
                               engine::Color::rgba8(90, 110, 170, 160));
    box->raycastTarget = false;
    engine::Image* on = panel(box->gameObject(), "On", {0, 0}, {72, 72}, color::gold,
                              engine::Color::rgba8(214, 150, 50), 18, 0.2f);
    on->raycastTarget = false;
    text(on->gameObject(), "Check", "\xE2\x9C\x93", {0, 0}, {72, 72}, 58, color::ink, true);
    text(area->gameObject(), "Label", label, {0, 0}, size, fontSize, color::cream, true,
         engine::TextAnchor::MiddleLeft);
    auto* toggle = area->gameObject()->addComponent<engine::Toggle>();
    toggle->graphic = on;
    // The row already has its final size from image, and resizeCheckRow would return early on an
    // equal size, leaving the box and label at the centre. Zeroing the size first makes it place
    // them.
    area->gameObject()->transform.size = {0, 0};
    resizeCheckRow(toggle, size);
    return toggle;
}

void resizeCheckRow(engine::Toggle* toggle, engine::Vec2 size) {
    engine::GameObject* go = toggle->gameObject();
    if (go->transform.size == size) return;
    go->transform.size = size;
    // In a row 600 wide the box is centred at -300 + 48 = -252, half its width of 96 in from the
    // edge, so it spans -300 to -204.
    if (auto* box = go->find("Box")) box->transform.localPosition = {-size.x / 2 + 48, 0};
    if (auto* label = go->find("Label")) {
        label->transform.size = {size.x - 126, size.y};
        // For the same 600 the label is 474 wide and centred at -184 + 237 = 53. It starts 20
        // after the box and ends at 290, which leaves 10 free at the right.
        label->transform.localPosition = {-size.x / 2 + 116 + (size.x - 126) / 2, 0};
    }
}

engine::Toggle* checkbox(engine::GameObject* parent, const std::string& name, engine::Vec2 pos) {
    engine::Image* back = panel(parent, name, pos, {96, 96}, color::slot, color::slot, 24, 0,
                                engine::Color::rgba8(90, 110, 170, 160));
    engine::Image* on = panel(back->gameObject(), "On", {0, 0}, {72, 72}, color::gold,
                              engine::Color::rgba8(214, 150, 50), 18, 0.2f);
    // Here the box itself holds the toggle, so the mark lying on it must not catch the tap.
    on->raycastTarget = false;
    text(on->gameObject(), "Check", "\xE2\x9C\x93", {0, 0}, {72, 72}, 58, color::ink, true);
    auto* t = back->gameObject()->addComponent<engine::Toggle>();
    t->graphic = on;
    return t;
}

engine::Slider* slider(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, float width) {
    // A taller invisible hit area around the thin track makes the slider easy to grab.
    engine::Image* area = image(parent, name, pos, {width, 90}, engine::Color::clear());
    panel(area->gameObject(), "Track", {0, 0}, {width, 22}, color::slot, color::slot, 11)->raycastTarget =
        false;
    engine::Image* fillImage = panel(area->gameObject(), "Fill", {0, 0}, {width, 22}, color::gold,
                                     engine::Color::rgba8(214, 150, 50), 11);
    fillImage->raycastTarget = false;
    engine::Image* handle =
        image(area->gameObject(), "Handle", {0, 0}, {64, 64}, engine::Color::white(),
              engine_media::toSprite(
                  media::roundFace(64, toMediaColor(color::cream), 4, toMediaColor(color::gold)), ""));
    handle->raycastTarget = false;
    auto* s = area->gameObject()->addComponent<engine::Slider>();
    // The slider positions the fill and the handle from its value, so the places they were built
    // at are only a start.
    s->fillRect = fillImage->gameObject();
    s->handleRect = handle->gameObject();
    s->targetGraphic = handle;
    return s;
}

void resizeSlider(engine::Slider* slider, engine::Vec2 size) {
    engine::GameObject* go = slider->gameObject();
    if (go->transform.size == size) return;
    // Compared before the new size is stored, and true for a narrower slider too. A change of
    // height alone only alters the hit area, so the track, fill and handle are left as they are.
    const bool wider = go->transform.size.x != size.x;
    go->transform.size = size;
    if (!wider) return;
    if (auto* track = go->find("Track")) {
        track->transform.size = {size.x, 22};
        track->getComponent<engine::Image>()->sprite = panelFace({size.x, 22}, color::slot, color::slot, 11);
    }
    // the fill and the handle follow the width when the value is set (a change of value lays them out)
    const float v = slider->value();
    // Setting the value it already has would be no change and lay nothing out, so it goes to an
    // end of the range and back. In a range of 0 to 1, a value of 0.4 goes to 1 and returns, while
    // a value of 1 goes to 0 first. Both steps skip the notification, so listeners don't see the
    // detour.
    slider->setValueWithoutNotify(v == slider->maxValue ? slider->minValue : slider->maxValue);
    slider->setValueWithoutNotify(v);
}

}  // namespace ui
