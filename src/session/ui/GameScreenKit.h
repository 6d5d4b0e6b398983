#pragma once
// The few widget makers the game screen's feature views share: a bare rectangle, a text and a button
// with a plain face. Colours are the game screen's.
#include <string>

#include "platform/engine/Widgets.h"
#include "shell/ui/widgets/BasicButton.h"

namespace game_screen_kit {

engine::GameObject* rect(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                         engine::Vec2 size);
engine::Text* text(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                   const std::string& value, int fontSize, bool bold = false,
                   engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                   engine::Color color = engine::Color::white());
// A rounded button drawn at its size, with an icon from the resource store or a label (or both).
BasicButton* button(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& iconPath, const std::string& label, int fontSize = 36);

}  // namespace game_screen_kit
