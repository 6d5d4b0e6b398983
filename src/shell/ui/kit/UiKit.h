#pragma once
// The widget builder kit of every screen: rectangles, images, panels, texts, buttons, toggles and
// sliders in the game's look, and the hook that lays a screen out for the canvas's shape.
//
// Every builder takes (parent, name, [content,] position, size, ...): the object is created under
// `parent`, centred on `position` (canvas units, y up) with `size`.
#include <functional>
#include <string>

#include "platform/engine/Widgets.h"

class BasicButton;

namespace ui {

// The palette.
namespace color {
constexpr engine::Color gold = engine::Color::rgba8(242, 193, 78);
constexpr engine::Color cream = engine::Color::rgba8(247, 240, 224);
constexpr engine::Color ink = engine::Color::rgba8(24, 28, 44);
constexpr engine::Color muted = engine::Color::rgba8(0xB8, 0xC4, 0xDA);
constexpr engine::Color accent = engine::Color::rgba8(0x69, 0xF0, 0xAE);
constexpr engine::Color panelTop = engine::Color::rgba8(38, 56, 104);
constexpr engine::Color panelBottom = engine::Color::rgba8(22, 34, 70);
constexpr engine::Color blueTop = engine::Color::rgba8(74, 132, 230);
constexpr engine::Color blueBottom = engine::Color::rgba8(40, 86, 182);
constexpr engine::Color woodTop = engine::Color::rgba8(196, 138, 74);
constexpr engine::Color woodBottom = engine::Color::rgba8(140, 88, 40);
constexpr engine::Color greenTop = engine::Color::rgba8(70, 180, 130);
constexpr engine::Color greenBottom = engine::Color::rgba8(36, 128, 90);
constexpr engine::Color redTop = engine::Color::rgba8(214, 92, 86);
constexpr engine::Color redBottom = engine::Color::rgba8(160, 52, 52);
constexpr engine::Color slot = engine::Color::rgba8(14, 22, 48);
}  // namespace color

// ---- Layout ----

// Calls `layout` with the canvas size once `object` is awoken and again on every resize, so a screen
// places its parts from the canvas's shape. The call belongs to `object` and goes with it.
void onCanvasSize(engine::GameObject* object, std::function<void(engine::Vec2 canvas)> layout);
// Whether the canvas is wider than tall.
inline bool isLandscape(engine::Vec2 canvas) {
    return canvas.x > canvas.y;
}

// The smallest side a control may have on this canvas, in canvas units: 44 points of the screen (CSS
// pixels on the web). When the platform has told the screen's short side in points (setScreenPoints)
// that decides; otherwise the shape does: a phone's shape (long side at least 1.5 times the short one)
// is taken as the narrowest phone, 360 points across, a squarer one (a tablet, a foldable, a window)
// as 600 points.
float touchTarget(engine::Vec2 canvas);
// The screen's short side in points (0: not known). A change takes effect at the next layout.
void setScreenPoints(float shortSidePoints);

// What the screen's edges hide (a notch, round corners, the home bar), in canvas units. The platform
// feeds it; every screen keeps its controls inside canvasSize() less these.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};
void setSafeInsets(Insets insets);
Insets safeInsets();
// The safe part of the canvas as a centre (canvas units, origin at the canvas's centre) and a size.
struct Area {
    engine::Vec2 centre, size;
};
Area safeArea(engine::Vec2 canvas);

// ---- Builders ----

engine::GameObject* rect(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                         engine::Vec2 size);
// A rectangle that spans the whole canvas in any shape (backdrops, dimming layers, a screen's root).
engine::GameObject* fill(engine::GameObject* parent, const std::string& name);
engine::Image* image(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color color, engine::SpritePtr sprite = nullptr);
// An image over the whole canvas in any shape (a background, a dimming layer); it takes taps, so what
// is under it gets none, unless `taps` is false.
engine::Image* backdrop(engine::GameObject* parent, const std::string& name, engine::Color color,
                        engine::SpritePtr sprite = nullptr, bool taps = true);
// A sprite drawn as it is; it takes taps only when `taps` is set.
engine::Image* picture(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                       engine::Vec2 size, engine::SpritePtr sprite, bool taps = false);
// A rounded gradient panel drawn at its own size, with a gloss and a thin border.
engine::Image* panel(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color top, engine::Color bottom, float radius = 36, float gloss = 0,
                     engine::Color border = engine::Color::clear());
// The sprite of such a panel, to draw one again at another size.
engine::SpritePtr panelFace(engine::Vec2 size, engine::Color top, engine::Color bottom, float radius = 36,
                            float gloss = 0, engine::Color border = engine::Color::clear());
// A popup window that lays itself out for the shape may not fit a squarer screen: this scale brings
// a window of `size` inside the canvas with a margin (1 when it fits).
float fitScale(engine::Vec2 size, engine::Vec2 canvas);
// A flat rounded panel's sprite at that size (corners stay round because it is drawn at the size shown).
engine::SpritePtr panelSprite(engine::Vec2 size, float radius, engine::Color top, engine::Color bottom,
                              float border = 0,
                              engine::Color borderColor = engine::Color::rgba8(0x5A, 0x6B, 0x8C),
                              bool shadow = false);
// A pill: a flat panel with fully round ends.
inline engine::SpritePtr pillSprite(engine::Vec2 size, engine::Color top, engine::Color bottom) {
    return panelSprite(size, size.y / 2, top, bottom);
}
engine::Text* text(engine::GameObject* parent, const std::string& name, const std::string& content,
                   engine::Vec2 pos, engine::Vec2 size, int fontSize, engine::Color color = color::cream,
                   bool bold = false, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
// A glossy button in the game's look, with a white bold label.
BasicButton* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                    engine::Vec2 pos, engine::Vec2 size, engine::Color top, engine::Color bottom,
                    int fontSize = 56);
// A button on a given face sprite, with an icon from the resource store and/or a label.
BasicButton* faceButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                        engine::Vec2 pos, engine::Vec2 size, engine::SpritePtr face,
                        const std::string& iconPath = "", int fontSize = 44);
// Gives a button made by faceButton a new size: its face drawn again at that size, its icon and label
// placed as faceButton places them.
void reshapeButton(BasicButton* button, engine::Vec2 size, engine::SpritePtr face);
// The face of a plainButton at that size.
engine::SpritePtr plainFace(engine::Vec2 size);
// A plain dark rounded button with an icon and/or a label (the game screen's small controls).
BasicButton* plainButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                         engine::Vec2 pos, engine::Vec2 size, const std::string& iconPath = "",
                         int fontSize = 36);
// A segment of a choice: a dark slot that lights up while on.
engine::Toggle* choice(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::Vec2 pos, engine::Vec2 size, engine::ToggleGroup* group);
// Draws a segment of a choice again at another size.
void resizeChoice(engine::Toggle* toggle, engine::Vec2 size);
// An on/off check box.
engine::Toggle* checkbox(engine::GameObject* parent, const std::string& name, engine::Vec2 pos);
// A check box with its label after it, tapped anywhere on the row of `size` (the box at its left).
engine::Toggle* checkRow(engine::GameObject* parent, const std::string& name, const std::string& label,
                         engine::Vec2 pos, engine::Vec2 size, int fontSize = 46);
void resizeCheckRow(engine::Toggle* toggle, engine::Vec2 size);
engine::Slider* slider(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, float width);
// Gives a slider another width and a taller (or lower) hit area round its track.
void resizeSlider(engine::Slider* slider, engine::Vec2 size);

}  // namespace ui
