/*
 * Lets screen code assemble widgets from one palette and one set of calls. Each builder takes the
 * parent first and returns a raw pointer to what it attached, so calls nest: the gameObject() of a
 * returned component can be the parent of the next piece. Positions are relative to that parent.
 */
#pragma once
// Small builders for the screens' object trees: rectangles, images, texts, buttons, toggles and sliders
// in the game's look.
#include <string>

#include "platform/engine/Widgets.h"

// A declaration is enough for the pointer button returns; code that calls its members needs the
// widget's own header.
class BasicButton;

namespace ui {

// The palette.
namespace color {
constexpr engine::Color gold = engine::Color::rgba8(242, 193, 78);
constexpr engine::Color cream = engine::Color::rgba8(247, 240, 224);
constexpr engine::Color ink = engine::Color::rgba8(24, 28, 44);
// Names ending in Top and Bottom are pairs for the two gradient colours of panel and button.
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
// Passed as both top and bottom it gives a face without a gradient, as in choice, checkbox and the
// slider's track.
constexpr engine::Color slot = engine::Color::rgba8(14, 22, 48);
}  // namespace color

engine::GameObject* rect(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                         engine::Vec2 size);
// A full-canvas rectangle.
engine::GameObject* fill(engine::GameObject* parent, const std::string& name);
engine::Image* image(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color color, engine::SpritePtr sprite = nullptr);
// A rounded gradient panel drawn at its own size.
engine::Image* panel(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color top, engine::Color bottom, float radius = 36, float gloss = 0,
                     engine::Color border = engine::Color::clear());
engine::Text* text(engine::GameObject* parent, const std::string& name, const std::string& content,
                   engine::Vec2 pos, engine::Vec2 size, int fontSize, engine::Color color = color::cream,
                   bool bold = false, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
BasicButton* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                    engine::Vec2 pos, engine::Vec2 size, engine::Color top, engine::Color bottom,
                    int fontSize = 56);
// A segment of a choice: a dark slot that lights up while on.
engine::Toggle* choice(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::Vec2 pos, engine::Vec2 size, engine::ToggleGroup* group);
// An on/off check box.
engine::Toggle* checkbox(engine::GameObject* parent, const std::string& name, engine::Vec2 pos);
// The width is the track's; the hit area is 90 tall whatever the width, so sliders stacked closer
// than 90 overlap. The value range is not set here and is left to the caller, through the returned
// Slider.
engine::Slider* slider(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, float width);

}  // namespace ui
