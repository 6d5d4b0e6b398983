/*
 * Draws the board, its frame and markers, the badges and the backgrounds as bitmaps, given sizes
 * and colours. Most functions open a Canvas of the requested size, paint from back to front and
 * return toImage(); later fills cover earlier ones, so the order of the calls is part of the
 * picture. Shapes are mostly given as fractions of the size, so one function serves small and
 * large sprites. menuBackground goes without a Canvas and computes its pixels one at a time.
 */
#include "game/look/BoardSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/look/PieceSprites.h"
#include "platform/media/Canvas.h"
#include "platform/media/Font.h"
#include "platform/media/UnitShapes.h"

namespace look {

using namespace media;

Image board(const BoardStyle& st) {
    Canvas c(st.size, st.size);
    // Kept as a float so that eight squares span the whole image when the size is not a multiple
    // of 8: 100 gives squares of 12.5.
    const float sq = st.size / 8.f;
    for (int row = 0; row < 8; ++row)
        for (int file = 0; file < 8; ++file)
            // Row 0 is rank 8; a8 (row 0, file 0) is light, a1 dark.
            c.fill(Shape::rect(file * sq, row * sq, sq, sq), (row + file) % 2 == 0 ? st.light : st.dark);
    // Without a font the board is still returned, just without letters and numbers.
    Fonts* fonts = st.coordinates ? Fonts::shared() : nullptr;
    if (fonts) {
        TextStyle ts;
        // A fifth of a square, but at least 10: squares of 100 give 20, squares of 40 would give 8
        // and get 10.
        ts.size = std::max(10, static_cast<int>(sq * 0.2f));
        ts.bold = true;
        const int pad = static_cast<int>(sq * 0.05f);
        for (int i = 0; i < 8; ++i) {
            // Letters in the bottom row's lower right corners, numbers in the left column's upper left.
            ts.color = i % 2 == 0 ? st.light : st.dark;
            const Image letter = fonts->renderText(std::string(1, static_cast<char>('a' + i)), ts);
            c.draw(letter, static_cast<int>((i + 1) * sq) - letter.width - pad,
                   st.size - letter.height - pad / 2);
            // The letter sits on row 7, where even files are dark; the number sits on file 0,
            // where even rows are light. The colours swap so that each glyph keeps the opposite
            // shade of its square.
            ts.color = i % 2 == 0 ? st.dark : st.light;
            const Image number = fonts->renderText(std::string(1, static_cast<char>('8' - i)), ts);
            c.draw(number, pad, static_cast<int>(i * sq) + pad / 2);
        }
    }
    return c.toImage();
}

Image boardFrame(int boardSize, int width) {
    // The opening starts at (width, width): a board of 800 with a width of 40 makes an 880 image.
    const int size = boardSize + 2 * width;
    Canvas c(size, size);
    const Shape outer = Shape::roundedRect(0, 0, size, size, width * 0.7f);
    // Open in the middle, so the frame may go over the board as well as under it.
    c.fill(Shape::subtract(outer, Shape::rect(width, width, boardSize, boardSize)),
           Paint::vertical(Color::hex(0x6B4A2F), Color::hex(0x3F2A1A), 0, size));
    // Pulled in by half the line's width, so a stroke centred on the outline stays inside the
    // image.
    c.fill(Shape::stroke(Shape::offset(outer, -1.5f), 3.f), Color::hex(0xA57B52, 160));
    // A thin light line where the squares meet the frame.
    c.fill(Shape::stroke(Shape::rect(width, width, boardSize, boardSize), 4.f), Color::hex(0xE6C99A, 200));
    return c.toImage();
}

Image hintDot(int size, Color color) {
    Canvas c(size, size);
    c.fill(Shape::circle(size / 2.f, size / 2.f, size * 0.16f), color);
    return c.toImage();
}

Image captureRing(int size, Color color) {
    Canvas c(size, size);
    c.fill(Shape::stroke(Shape::circle(size / 2.f, size / 2.f, size * 0.44f), size * 0.08f), color);
    return c.toImage();
}

Image movableMark(int size, Color color) {
    // One small dot in the top right corner, the corner no rank or file letter uses.
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Shape dot = Shape::circle(s * 0.86f, s * 0.14f, s * 0.065f);
    // The dark copy, larger by 0.015 of the size, goes first; the part the dot does not cover is
    // its rim.
    c.fill(Shape::offset(dot, s * 0.015f), Color::hex(0x3E2723, 150));
    c.fill(dot, color);
    return c.toImage();
}

Image errorMark(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.fill(Shape::roundedRect(s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f, s * 0.08f),
           Color::hex(0xE53935, 70));
    const Shape cross =
        Shape::unite(Shape::segment({s * 0.28f, s * 0.28f}, {s * 0.72f, s * 0.72f}, s * 0.07f),
                     Shape::segment({s * 0.72f, s * 0.28f}, {s * 0.28f, s * 0.72f}, s * 0.07f));
    c.shadow(cross, kSoftShadow, s * 0.05f, 0, s * 0.02f);
    c.fill(Shape::offset(cross, s * 0.02f), Color::hex(0xFFFFFF, 220));
    c.fill(cross, Color::hex(0xE53935));
    return c.toImage();
}

Image emblem(int size) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    const float s = static_cast<float>(size);
    const Shape badge = u.circle(0.5f, 0.5f, 0.46f);
    c.shadow(badge, kSoftShadow, s * 0.04f, 0, s * 0.015f);
    c.fill(badge, Paint::vertical(Color::hex(0x34425E), Color::hex(0x18202F), s * 0.04f, s * 0.96f));
    c.fill(Shape::stroke(u.circle(0.5f, 0.5f, 0.43f), s * 0.018f), Color::hex(0xE0B84C));
    const Shape body = Shape::offset(u.poly({{0.23f, 0.66f},
                                             {0.17f, 0.35f},
                                             {0.35f, 0.5f},
                                             {0.5f, 0.26f},
                                             {0.65f, 0.5f},
                                             {0.83f, 0.35f},
                                             {0.77f, 0.66f}}),
                                     s * 0.012f);
    // Three balls on the tips of the body and a band below it; united into one shape, they share
    // one shadow, gradient and outline.
    const Shape crown = unite({body, u.circle(0.17f, 0.33f, 0.04f), u.circle(0.5f, 0.24f, 0.045f),
                               u.circle(0.83f, 0.33f, 0.04f),
                               Shape::roundedRect(0.22f * s, 0.68f * s, 0.56f * s, 0.09f * s, 0.02f * s)});
    const Paint gold = Paint::vertical(Color::hex(0xFFE9A0), Color::hex(0xD99A1E), 0.2f * s, 0.78f * s);
    c.shadow(crown, Color::hex(0x000000, 140), s * 0.03f, 0, s * 0.012f);
    c.fill(crown, gold);
    c.fill(Shape::stroke(crown, s * 0.01f), Color::hex(0x8A5A00));
    for (float x : {0.36f, 0.5f, 0.64f}) c.fill(u.circle(x, 0.725f, 0.022f), Color::hex(0xC62828));
    return c.toImage();
}

Image avatar(int size, bool white) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // One pixel is left free around the disc, so a softened edge is not cut off by the image.
    const Shape d = Shape::circle(s / 2, s / 2, s / 2 - 1);
    c.fill(d, white ? Paint::vertical(Color::hex(0x5C6F91), Color::hex(0x34425E), 0, s)
                    : Paint::vertical(Color::hex(0xC9B28E), Color::hex(0x8E7453), 0, s));
    c.fill(Shape::stroke(Shape::offset(d, -s * 0.025f), s * 0.05f), Color::hex(0xE0B84C));
    // The piece is requested at its final size rather than scaled: 80 for a size of 100, drawn at
    // offset 10.
    const int inner = static_cast<int>(s * 0.8f);
    c.draw(pieceSprite(white ? 6 : -6, inner), (size - inner) / 2, (size - inner) / 2);
    return c.toImage();
}

Image background(int width, int height, Color top, Color bottom, Color glow) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.fill(Shape::rect(0, 0, w, h), Paint::vertical(top, bottom, 0, h));
    // A faint diagonal chequer and a soft glow near the top give depth without competing with the board.
    // Diamonds are unit cells in coordinates turned by 45 degrees; every other cell is filled. One
    // distance function for the whole pattern is far cheaper than a polygon per diamond.
    const float tile = w / 6;
    const Shape diamonds(
        [=](float x, float y) {
            // Cell centres fall on whole values of a and b. With w 600, tile is 100: (300, 0)
            // gives 0 and 0, an even sum, so filled; (350, 50) gives 1 and 0, so open.
            const float a = (y + x - w / 2) / tile, b = (y - x + w / 2) / tile;
            const float ra = std::round(a), rb = std::round(b);
            // The distance to the nearer cell side in pixels: a and b change by sqrt(2) / tile per
            // pixel straight across a side, hence the division. At (300, 0) it is 0.5 * 100 /
            // 1.414, about 35.
            const float edge = std::min(0.5f - std::abs(a - ra), 0.5f - std::abs(b - rb)) * tile /
                               std::numbers::sqrt2_v<float>;
            const bool filled = static_cast<long>(ra + rb) % 2 == 0;
            return filled ? -edge : edge;
        },
        0, 0, w, h);
    c.fill(diamonds, Color::hex(0xFFFFFF, 6));
    // Only the blurred shadow is drawn, not the circle itself, which is what makes it a glow.
    c.shadow(Shape::circle(w / 2, h * 0.22f, w * 0.35f), glow, w * 0.3f, 0, 0);
    return c.toImage();
}

Image skinX(int size, Color color) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    const Shape x =
        Shape::unite(u.seg(0.22f, 0.22f, 0.78f, 0.78f, 0.08f), u.seg(0.78f, 0.22f, 0.22f, 0.78f, 0.08f));
    c.shadow(x, kSoftShadow, size * 0.05f, 0, size * 0.03f);
    c.fill(x, Paint::vertical(color, mix(color, Color::hex(0x000000), 0.35f), 0.2f * size, 0.8f * size));
    return c.toImage();
}

Image skinO(int size, Color color) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    const Shape o = Shape::stroke(u.circle(0.5f, 0.5f, 0.3f), 0.15f * size);
    c.shadow(o, kSoftShadow, size * 0.05f, 0, size * 0.03f);
    c.fill(o, Paint::vertical(color, mix(color, Color::hex(0x000000), 0.35f), 0.2f * size, 0.8f * size));
    return c.toImage();
}

Image menuBackground(int width, int height) {
    // A width or height of 0 or less still gives an image one pixel on that side. The loops use
    // the original values and then write nothing, so the division by width never meets 0.
    Image img(std::max(width, 1), std::max(height, 1));
    const Linear top = linear(Color{18, 34, 74, 255});
    const Linear bottom = linear(Color{6, 12, 32, 255});
    const Linear boardTint = linear(Color{60, 90, 160, 255});
    // At least 1, since a width under 8 would give 0 and the loops divide by this.
    const int square = std::max(width / 8, 1);
    for (int y = 0; y < height; ++y) {
        const float t = float(y) / float(std::max(height - 1, 1));
        const Linear row = mixLinear(top, bottom, t);
        for (int x = 0; x < width; ++x) {
            Linear c = row;
            // a faint board, strongest in the middle band, fading to the edges
            if (((x / square) + (y / square)) % 2 == 0) {
                // This is 1 at t = 0.55, 0.12 at the top and 0.28 at the bottom, so the tint falls
                // from 10% to about 1% and 3%.
                const float band = 1 - std::fabs(t - 0.55f) * 1.6f;
                c = mixLinear(c, boardTint, 0.10f * std::max(band, 0.f));
            }
            // vignette
            const float vx = (float(x) / float(width) - 0.5f) * 2, vy = (t - 0.5f) * 2;
            // Full brightness at the centre, about 0.75 at the middle of a side and 0.5 in the
            // corners.
            const float v = std::clamp(1 - 0.25f * (vx * vx + vy * vy), 0.f, 1.f);
            c = {c.r * v, c.g * v, c.b * v, 1};
            put(img, x, y, c);
        }
    }
    return img;
}

}  // namespace look
