#pragma once
// UI sprites drawn by code, anti-aliased: panels, buttons, board, board marks, toggles, sliders, icons,
// the menu's emblem and the skins. Every function returns a finished media::Image; the registry in
// Sprites.h names them by resource path. Icons and marks are drawn in one colour (white unless given) so a
// widget can tint them.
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

Image panel(const PanelStyle& style);

// A disc filling the square image, with an optional border.
Image disc(int size, Color fill, Color border = Color{}, float borderWidth = 0);
// A ring touching the image's edge.
Image ring(int size, float thickness, Color color);

struct BoardStyle {
    int size = 1080;  // 8 squares of size / 8
    Color light = Color::hex(0xEFD9B5);
    Color dark = Color::hex(0xB48863);
    bool coordinates = false;  // file letters along the bottom row, rank numbers along the left column
};
// The 64 squares only (a1 dark, at the lower left), so square geometry is exactly size / 8.
Image board(const BoardStyle& style = {});
// The frame around a board of boardSize, `width` pixels wide on each side, open in the middle.
Image boardFrame(int boardSize = 1080, int width = 36);

// Board marks, one square in size.
Image squareHighlight(int size, Color color);  // last move, selected piece
Image hintDot(int size, Color color);          // a target square
Image captureRing(int size, Color color);      // a target square with a piece on it
Image movableMark(int size, Color color);      // a piece that can move: corner brackets
Image errorMark(int size);                     // a red cross
Image checkMark(int size, Color color = Color::hex(0xFFFFFF));
Image checkbox(int size, bool checked);
Image sliderTrack(int width, int height, Color color);
Image sliderKnob(int size);
Image spinner(int size, Color color = Color::hex(0xFFFFFF));  // loading indicator arc, rotated by the widget
Image turnIndicator(int size);                                // a glowing green dot

enum class Icon { Home, Undo, Settings, Sound, SoundOff, Music, MusicOff, ArrowLeft, ArrowRight, Close };
Image icon(Icon kind, int size, Color color = Color::hex(0xFFFFFF));

// The crown emblem of the menu's loading screen.
Image emblem(int size);
// A player's round avatar: a ring and the king of that colour.
Image avatar(int size, bool white);

// Skins: full-screen backgrounds (which also serve as board skins), and the X and O marks.
Image background(int width, int height, Color top, Color bottom, Color glow);
Image skinX(int size, Color color);
Image skinO(int size, Color color);

}  // namespace media
