/*
 * Holds the sprite table to a fixed list of paths and sizes, then looks at the pixels of the
 * pieces and the board. The table is compared both ways, so a sprite missing from either side
 * fails. Piece images are reduced to a share of light pixels and a centre, which lets the tests
 * judge colour and placement without comparing whole images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/look/GameSprites.h"
#include "game/look/PieceSprites.h"
#include "platform/media/MediaTables.h"

namespace {

// A sprite added to the table, removed from it or resized needs the same change in the list below.
struct Expected {
    const char* path;
    int width, height;
};

// Every sprite the table must hold, with its size (what the screens lay out against).
const Expected kSprites[] = {
    {"skin/white/wP", 135, 135},
    {"skin/white/wR", 135, 135},
    {"skin/white/wN", 135, 135},
    {"skin/white/wB", 135, 135},
    {"skin/white/wQ", 135, 135},
    {"skin/white/wK", 135, 135},
    {"skin/black/bP", 135, 135},
    {"skin/black/bR", 135, 135},
    {"skin/black/bN", 135, 135},
    {"skin/black/bB", 135, 135},
    {"skin/black/bQ", 135, 135},
    {"skin/black/bK", 135, 135},
    {"hint", 135, 135},
    {"hint/possible_move", 135, 135},
    {"hint/piece_can_move", 135, 135},
    {"hint/arrow_head", 64, 64},
    {"hint/selected", 135, 135},
    {"hint/can_eat", 135, 135},
    {"hint/last_move", 130, 130},
    {"hint/error", 135, 135},
    {"hint/check", 135, 135},
    {"ui/board", 1080, 1080},
    {"ui/board_coords", 1080, 1080},
    {"ui/board_frame", 1152, 1152},
    {"ui/panel", 900, 1100},
    {"ui/panel_small", 840, 520},
    {"ui/toast", 760, 140},
    {"ui/button", 640, 150},
    {"ui/button_small", 300, 120},
    {"ui/button_round", 150, 150},
    {"ui/backdrop", 16, 16},
    {"ui/fader", 16, 16},
    {"ui/white", 16, 16},
    {"ui/avatar/white", 180, 180},
    {"ui/avatar/black", 180, 180},
    {"ui/avatar_ring", 180, 180},
    {"ui/turn_indicator", 64, 64},
    {"ui/toggle/on", 90, 90},
    {"ui/toggle/off", 90, 90},
    {"ui/check", 64, 64},
    {"ui/slider/track", 600, 24},
    {"ui/slider/fill", 600, 24},
    {"ui/slider/knob", 64, 64},
    {"ui/loading", 120, 120},
    {"ui/emblem", 400, 400},
    {"ui/icon/home", 96, 96},
    {"ui/icon/undo", 96, 96},
    {"ui/icon/settings", 96, 96},
    {"ui/icon/sound", 96, 96},
    {"ui/icon/sound_off", 96, 96},
    {"ui/icon/music", 96, 96},
    {"ui/icon/music_off", 96, 96},
    {"ui/icon/arrow_left", 96, 96},
    {"ui/icon/arrow_right", 96, 96},
    {"ui/icon/close", 96, 96},
    {"skin/background/0", 1080, 1920},
    {"skin/background/1", 1080, 1920},
    {"skin/background/2", 1080, 1920},
    {"skin/X/0", 135, 135},
    {"skin/X/1", 135, 135},
    {"skin/O/0", 135, 135},
    {"skin/O/1", 135, 135},
};

TEST(SpriteTable, EveryPathDrawsAVisibleImageOfItsSize) {
    const auto& table = look::gameSprites();
    std::set<std::string> expected;
    for (const Expected& e : kSprites) {
        expected.insert(e.path);
        auto it = table.find(e.path);
        // A fatal check, because the iterator is used right after it and must not be the end.
        ASSERT_NE(it, table.end()) << e.path;
        const media::Image img = it->second();
        EXPECT_EQ(img.width, e.width) << e.path;
        EXPECT_EQ(img.height, e.height) << e.path;
        // Four bytes a pixel: a 135 x 135 piece must hold 72900 bytes.
        EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(e.width) * e.height * 4) << e.path;
        EXPECT_GT(img.countOpaque(16), 0u) << e.path;
    }
    // The reverse direction: a table entry that the list above does not name fails here.
    for (const auto& [path, factory] : table) EXPECT_TRUE(expected.count(path)) << "not listed: " << path;
}

TEST(SpriteTable, FoldersListTheirSkinsInOrder) {
    EXPECT_EQ(media::spritesUnder(look::gameSprites(), "skin/background"),
              (std::vector<std::string>{"skin/background/0", "skin/background/1", "skin/background/2"}));
    // The folder may be given with or without a slash at its end, as this line and the next show.
    EXPECT_EQ(media::spritesUnder(look::gameSprites(), "skin/X/").size(), 2u);
    EXPECT_EQ(media::spritesUnder(look::gameSprites(), "skin/O").size(), 2u);
    EXPECT_TRUE(media::spritesUnder(look::gameSprites(), "skin/none").empty());
    // Only direct children: the piece folders are not inside "skin".
    EXPECT_TRUE(media::spritesUnder(look::gameSprites(), "skin").empty());
}

// Mean brightness of the clearly opaque pixels, and the centre of their bounding box.
struct Ink {
    double lightShare = 0;  // of the opaque pixels, those near white
    double cx = 0, cy = 0;
};
// Measures only pixels with alpha of 200 or more, so soft edges and faint shadows do not count
// towards the tone or the box.
Ink inkOf(const media::Image& img) {
    long light = 0, n = 0;
    // The box starts inside out, with its low sides at the far edge and its high sides at -1, so
    // the first counted pixel sets all four.
    int l = img.width, t = img.height, r = -1, b = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const media::Color c = img.at(x, y);
            if (c.a < 200) continue;
            // The division drops the remainder, so a pixel needs a channel sum of at least 543 to
            // be light: 542 / 3 gives 180, which is not above the limit.
            light += (c.r + c.g + c.b) / 3 > 180 ? 1 : 0;
            ++n;
            l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
        }
    // The + 1 takes in the full width of the last pixel: a box from 0 to 134 has its centre at
    // 67.5, the middle of a 135-pixel sprite. With no counted pixel the light share is 0, not a
    // division by zero.
    return Ink{n ? static_cast<double>(light) / n : 0, (l + r + 1) / 2.0, (t + b + 1) / 2.0};
}

TEST(PieceSprites, WhiteIsLightBlackIsDarkBothCentred) {
    // The six kinds are numbered from 1, and the sign picks the side: positive for white, negative
    // for black.
    for (int kind = 1; kind <= 6; ++kind) {
        const Ink white = inkOf(look::pieceSprite(kind));
        const Ink black = inkOf(look::pieceSprite(-kind));
        // White bodies carry dark outlines and black ones light detail lines, so neither is all of one tone.
        EXPECT_GT(white.lightShare, 0.3) << kind;
        EXPECT_LT(black.lightShare, 0.3) << kind;
        // Passing both limits is not enough: 0.35 against 0.28 would fail here, as the two sides
        // must differ by more than 0.1.
        EXPECT_GT(white.lightShare, black.lightShare + 0.1) << kind;
        for (const Ink& ink : {white, black}) {
            EXPECT_NEAR(ink.cx, 67.5, 4) << kind;
            EXPECT_NEAR(ink.cy, 67.5, 6) << kind;  // the shadow below shifts it a little
        }
    }
}

TEST(PieceSprites, UnknownCodeGetsAPlaceholderNotAnEmptyImage) {
    // The code 9 lies outside the 1 to 6 that the test above uses for the pieces.
    const media::Image img = look::pieceSprite(9);
    EXPECT_EQ(img.width, look::kPieceSpriteSize);
    EXPECT_GT(img.countOpaque(), 0u);
}

TEST(BoardSprite, ALowerLeftSquareIsDarkAndTheUpperLeftLight) {
    const media::Image board = look::gameSprites().at("ui/board")();
    // The image's y grows downwards, so 1080 - 67 = 1013 is near the middle of the bottom row, and
    // 135 + 67 = 202 is near the middle of the second column.
    const media::Color a1 = board.at(67, 1080 - 67), a8 = board.at(67, 67),
                       b1 = board.at(135 + 67, 1080 - 67);
    EXPECT_LT(a1.r + a1.g + a1.b, a8.r + a8.g + a8.b);
    // Two light squares far apart must match exactly, so shading that varies across the board at
    // these points would fail.
    EXPECT_EQ(b1, a8);
    EXPECT_EQ(a1.a, 255);
}

}  // namespace
