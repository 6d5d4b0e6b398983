#pragma once
// Chess piece sprites, drawn from DejaVu Sans' chess glyphs (U+2654..U+265F) on a 135 x 135 canvas (one
// board square), centred, with a soft shadow. White pieces: the solid glyph's shape filled white under the
// outline glyph in dark. Black pieces: the solid glyph in near-black over a thin light edge, so they stay
// readable on dark squares.
#include "platform/media/Image.h"

namespace look {

inline constexpr int kPieceSpriteSize = 135;

// code: 1 pawn, 2 rook, 3 knight, 4 bishop, 5 queen, 6 king; positive White, negative Black. Any other code
// or a missing font gives a plain disc of the side's colour (logged), so a screen never lacks its sprite.
media::Image pieceSprite(int code, int size = kPieceSpriteSize);

}  // namespace look
