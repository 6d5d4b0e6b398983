#pragma once
// The chess look drawn by code: the board and its frame, the board marks, the players' avatars, the
// menu's emblem and backgrounds, and the X and O skins. Generic shapes come from platform/media.
#include "platform/media/Image.h"

namespace look {

using media::Color;
using media::Image;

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
Image hintDot(int size, Color color);      // a target square
Image captureRing(int size, Color color);  // a target square with a piece on it
Image movableMark(int size, Color color);  // a piece that can move: corner brackets
Image errorMark(int size);                 // a red cross

// The crown emblem of the menu's loading screen.
Image emblem(int size);
// A player's round avatar: a ring and the king of that colour.
Image avatar(int size, bool white);

// Skins: full-screen backgrounds (which also serve as board skins), and the X and O marks.
Image background(int width, int height, Color top, Color bottom, Color glow);
Image skinX(int size, Color color);
Image skinO(int size, Color color);

// The deep-blue menu backdrop with a faint board pattern; drawn small and stretched, it has no detail to
// lose.
Image menuBackground(int width, int height);

}  // namespace look
