#pragma once
// The game's own drawn UI sprites: rounded panels with a vertical gradient, circles, the spinner ring
// and the background. Sprites are made at the size they are shown, so corners stay round.
#include "platform/engine/Resources.h"

namespace art {

struct Panel {
    int width = 100;
    int height = 100;
    float radius = 24;
    engine::Color top = engine::Color::white();
    engine::Color bottom = engine::Color::white();
    float border = 0;
    engine::Color borderColor = engine::Color::clear();
    // A lighter band along the top edge, like light falling on a raised button.
    float gloss = 0;
};

engine::SpritePtr panel(const Panel& p);
engine::SpritePtr circle(int diameter, engine::Color color, float border = 0,
                         engine::Color borderColor = engine::Color::clear());
// Three quarters of a ring fading towards its tail: turns into a spinner.
engine::SpritePtr spinnerRing(int diameter, float thickness, engine::Color color);
// The deep-blue menu backdrop with a faint board pattern.
engine::SpritePtr background(int width, int height);

}  // namespace art
