#include "game/look/PieceSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/media/Canvas.h"
#include "platform/media/Font.h"

namespace look {

using namespace media;
namespace {

constexpr Color kWhiteFill = Color::hex(0xFBF8F0);
constexpr Color kWhiteLine = Color::hex(0x1E1E22);
constexpr Color kBlackFill = Color::hex(0x24242A);
constexpr Color kBlackEdge = Color::hex(0xD8D4CC, 230);

// White glyph (outline drawing) of a piece kind 1..6; the solid (black) glyph is 6 code points later.
char32_t outlineGlyph(int kind) {
    static constexpr char32_t glyphs[] = {0, 0x2659, 0x2656, 0x2658, 0x2657, 0x2655, 0x2654};
    return glyphs[kind];
}
char32_t solidGlyph(int kind) {
    return outlineGlyph(kind) + 6;
}

Mask alphaMask(const Image& img) {
    Mask m(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) m.at(x, y) = img.at(x, y).a / 255.f;
    return m;
}

struct Box {
    int l, t, r, b;  // inclusive
    bool empty() const { return r < l; }
};

Box inkBox(const Image& img) {
    Box box{img.width, img.height, -1, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y).a > 8) {
                box.l = std::min(box.l, x);
                box.r = std::max(box.r, x);
                box.t = std::min(box.t, y);
                box.b = std::max(box.b, y);
            }
    return box;
}

// The font size at which the king, the tallest piece, fills about 84% of the square; every piece uses it
// so their relative sizes stay the font's.
int glyphSize(Fonts& fonts, int square) {
    const int probe = 100;
    const Box k = inkBox(fonts.renderGlyph(solidGlyph(6), probe, kWhiteFill));
    if (k.empty()) return square;
    const int extent = std::max(k.r - k.l + 1, k.b - k.t + 1);
    return std::max(8, static_cast<int>(std::lround(probe * square * 0.84 / extent)));
}

// The solid glyphs draw their inner details as holes; a white piece needs its whole body filled, so every
// pixel not reachable from the border through transparent ones becomes opaque.
Image fillHoles(const Image& img) {
    const int w = img.width, h = img.height;
    std::vector<char> outside(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (outside[i] || img.at(x, y).a >= 128) return;
        outside[i] = 1;
        stack.push_back(static_cast<int>(i));
    };
    for (int x = 0; x < w; ++x) push(x, 0), push(x, h - 1);
    for (int y = 0; y < h; ++y) push(0, y), push(w - 1, y);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        if (x > 0) push(x - 1, y);
        if (x + 1 < w) push(x + 1, y);
        if (y > 0) push(x, y - 1);
        if (y + 1 < h) push(x, y + 1);
    }
    Image out = img;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!outside[static_cast<std::size_t>(y) * w + x])
                out.pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 255;
    return out;
}

Image fallbackDisc(bool white, int size) {
    Canvas c(size, size);
    const float r = size * 0.36f;
    const Shape disc = Shape::circle(size / 2.f, size / 2.f, r);
    c.shadow(disc, Color::hex(0, 90), size * 0.05f, 2, 4);
    c.fill(disc, white ? kWhiteFill : kBlackFill);
    c.fill(Shape::stroke(disc, size * 0.03f), white ? kWhiteLine : kBlackEdge);
    return c.toImage();
}

}  // namespace

Image pieceSprite(int code, int size) {
    const bool white = code > 0;
    const int kind = std::abs(code);
    Fonts* fonts = Fonts::shared();
    if (kind < 1 || kind > 6 || !fonts || !fonts->hasGlyph(solidGlyph(kind))) {
        platform::Log::debug("pieceSprite: no glyph for piece " + std::to_string(code) + ", drawing a disc");
        return fallbackDisc(white, size);
    }
    const int px = glyphSize(*fonts, size);
    const int edge = std::max(1, size / 60);

    // All layers come from glyphs of one size, so they share the line box origin; the outlined rendering is
    // larger by `edge` on every side.
    Image solid = fonts->renderGlyph(solidGlyph(kind), px, white ? kWhiteFill : kBlackFill);
    if (white) solid = fillHoles(solid);
    const Image lines = fonts->renderGlyph(outlineGlyph(kind), px, kWhiteLine);
    const Image rim = fonts->renderGlyph(solidGlyph(kind), px, white ? kWhiteLine : kBlackEdge, false, edge);
    const Box box = inkBox(solid);
    if (box.empty() || rim.empty()) return fallbackDisc(white, size);

    // Centre the solid shape's ink on the canvas.
    const int ox = static_cast<int>(std::lround(size / 2.0 - (box.l + box.r + 1) / 2.0));
    const int oy = static_cast<int>(std::lround(size / 2.0 - (box.t + box.b + 1) / 2.0));

    Canvas c(size, size);
    Mask shadow = alphaMask(rim);
    blur(shadow, size * 0.06f);
    c.fillMask(shadow, ox - edge + std::max(1, size / 70), oy - edge + std::max(2, size / 34),
               Color::hex(0x000000, 120));
    c.draw(rim, ox - edge, oy - edge);
    c.draw(solid, ox, oy);
    if (white) c.draw(lines, ox, oy);
    return c.toImage();
}

}  // namespace look
