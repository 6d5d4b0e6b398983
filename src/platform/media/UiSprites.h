#pragma once
// Generic interface sprites drawn by code, anti-aliased: panels, button faces, discs and rings, toggles,
// sliders, spinners and icons. Every function returns a finished media::Image; a game's sprite table
// names them by resource path. Icons and marks are drawn in one colour (white unless given) so a widget
// can tint them.
#include <optional>

#include "platform/media/Image.h"

namespace media {

struct PanelStyle {
    int width = 600;
    int height = 400;
    float radius = 36;
    Color fill = Color::hex(0x2B3445);
    std::optional<Color> fillBottom;  // set for a vertical gradient from fill (top) to fillBottom
    Color border = Color::hex(0x5A6B8C);
    float borderWidth = 0;  // 0: no border
    bool shadow = false;    // the body is inset by shadowMargin so the shadow fits inside the image
    float shadowMargin = 24;
    Color shadowColor = Color::hex(0x000000, 110);
};

// A popup's body: a rounded rectangle with an optional shadow and a stroked border.
Image panel(const PanelStyle& style);

struct FaceStyle {
    int width = 100;
    int height = 100;
    float radius = 24;
    Color top = Color::hex(0xFFFFFF);
    Color bottom = Color::hex(0xFFFFFF);
    float border = 0;
    Color borderColor = Color::hex(0x000000, 0);
    // A lighter band along the top edge, like light falling on a raised button.
    float gloss = 0;
};

// A raised face (buttons, slots, check boxes) filling its image: a rounded rectangle with a top-to-bottom
// gradient and an inner border that blends into the fill. Made at the size it is shown, so corners stay
// round.
Image face(const FaceStyle& style);
// The same face as a circle.
Image roundFace(int diameter, Color color, float border = 0, Color borderColor = Color::hex(0x000000, 0));
// Three quarters of a ring fading towards its tail: turns into a spinner.
Image fadingRing(int diameter, float thickness, Color color);

// A disc filling the square image, with an optional border.
Image disc(int size, Color fill, Color border = Color{}, float borderWidth = 0);
// A ring touching the image's edge.
Image ring(int size, float thickness, Color color);
// A square of one colour (highlights, and backdrops stretched by the widget).
Image solidSquare(int size, Color color);

Image checkMark(int size, Color color = Color::hex(0xFFFFFF));
Image checkbox(int size, bool checked);
Image sliderTrack(int width, int height, Color color);
Image sliderKnob(int size);
Image spinner(int size, Color color = Color::hex(0xFFFFFF));  // loading indicator arc, rotated by the widget
Image turnIndicator(int size);                                // a glowing green dot

enum class Icon { Home, Undo, Settings, Sound, SoundOff, Music, MusicOff, ArrowLeft, ArrowRight, Close };
Image icon(Icon kind, int size, Color color = Color::hex(0xFFFFFF));

}  // namespace media
