#include "platform/media/UiSprites.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/media/Canvas.h"
#include "platform/media/Font.h"
#include "platform/media/PieceSprites.h"

namespace media {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kShadow = Color::hex(0x000000, 100);

float deg(float d) {
    return d * kPi / 180.f;
}

// Shapes in unit coordinates (0..1 across the image) scaled to the image size.
struct Unit {
    float s;
    Point p(float x, float y) const { return {x * s, y * s}; }
    Shape seg(float ax, float ay, float bx, float by, float hw) const {
        return Shape::segment(p(ax, ay), p(bx, by), hw * s);
    }
    Shape circle(float cx, float cy, float r) const { return Shape::circle(cx * s, cy * s, r * s); }
    Shape poly(std::initializer_list<Point> pts) const {
        std::vector<Point> v;
        for (Point q : pts) v.push_back(p(q.x, q.y));
        return Shape::polygon(std::move(v));
    }
    // A ring arc of radius r and half width hw around (cx, cy), between two angles in degrees.
    Shape arc(float cx, float cy, float r, float hw, float from, float to) const {
        return Shape::intersect(Shape::stroke(circle(cx, cy, r), 2 * hw * s),
                                Shape::wedge(cx * s, cy * s, deg(from), deg(to), (r + hw) * s));
    }
};

Shape unite(std::initializer_list<Shape> shapes) {
    Shape out;
    bool first = true;
    for (const Shape& sh : shapes) {
        out = first ? sh : Shape::unite(out, sh);
        first = false;
    }
    return out;
}

Shape iconShape(Icon kind, float size) {
    const Unit u{size};
    switch (kind) {
        case Icon::Home: {
            const Shape house = Shape::offset(u.poly({{0.5f, 0.16f},
                                                      {0.88f, 0.5f},
                                                      {0.78f, 0.5f},
                                                      {0.78f, 0.84f},
                                                      {0.22f, 0.84f},
                                                      {0.22f, 0.5f},
                                                      {0.12f, 0.5f}}),
                                              0.02f * size);
            return Shape::subtract(house, Shape::roundedRect(0.42f * size, 0.6f * size, 0.16f * size,
                                                             0.3f * size, 0.04f * size));
        }
        case Icon::Undo:
            return unite(
                {u.arc(0.52f, 0.53f, 0.25f, 0.055f, -90, 90), u.seg(0.52f, 0.78f, 0.3f, 0.78f, 0.055f),
                 u.seg(0.52f, 0.28f, 0.36f, 0.28f, 0.055f),
                 Shape::offset(u.poly({{0.14f, 0.28f}, {0.4f, 0.12f}, {0.4f, 0.44f}}), 0.015f * size)});
        case Icon::Settings: {
            Shape gear = u.circle(0.5f, 0.5f, 0.3f);
            for (int i = 0; i < 8; ++i) {
                const float a = deg(22.5f + 45.f * i);
                gear = Shape::unite(
                    gear, u.seg(0.5f, 0.5f, 0.5f + std::cos(a) * 0.36f, 0.5f + std::sin(a) * 0.36f, 0.075f));
            }
            return Shape::subtract(gear, u.circle(0.5f, 0.5f, 0.12f));
        }
        case Icon::Sound:
        case Icon::SoundOff: {
            const Shape speaker = Shape::offset(u.poly({{0.12f, 0.38f},
                                                        {0.27f, 0.38f},
                                                        {0.47f, 0.2f},
                                                        {0.47f, 0.8f},
                                                        {0.27f, 0.62f},
                                                        {0.12f, 0.62f}}),
                                                0.02f * size);
            if (kind == Icon::SoundOff)
                return unite({speaker, u.seg(0.62f, 0.38f, 0.86f, 0.62f, 0.05f),
                              u.seg(0.62f, 0.62f, 0.86f, 0.38f, 0.05f)});
            return unite({speaker, u.arc(0.47f, 0.5f, 0.16f, 0.045f, -45, 45),
                          u.arc(0.47f, 0.5f, 0.31f, 0.045f, -45, 45)});
        }
        case Icon::Music:
        case Icon::MusicOff: {
            const Shape note = unite(
                {Shape::ellipse(0.3f * size, 0.74f * size, 0.12f * size, 0.09f * size),
                 Shape::ellipse(0.72f * size, 0.66f * size, 0.12f * size, 0.09f * size),
                 u.seg(0.395f, 0.74f, 0.395f, 0.24f, 0.035f), u.seg(0.815f, 0.66f, 0.815f, 0.16f, 0.035f),
                 u.poly({{0.36f, 0.2f}, {0.85f, 0.1f}, {0.85f, 0.24f}, {0.36f, 0.34f}})});
            if (kind == Icon::Music) return note;
            return unite({Shape::subtract(note, u.seg(0.12f, 0.12f, 0.88f, 0.88f, 0.09f)),
                          u.seg(0.12f, 0.12f, 0.88f, 0.88f, 0.04f)});
        }
        case Icon::ArrowLeft:
            return unite({u.seg(0.62f, 0.2f, 0.34f, 0.5f, 0.07f), u.seg(0.34f, 0.5f, 0.62f, 0.8f, 0.07f)});
        case Icon::ArrowRight:
            return unite({u.seg(0.38f, 0.2f, 0.66f, 0.5f, 0.07f), u.seg(0.66f, 0.5f, 0.38f, 0.8f, 0.07f)});
        case Icon::Close:
            return unite(
                {u.seg(0.24f, 0.24f, 0.76f, 0.76f, 0.07f), u.seg(0.76f, 0.24f, 0.24f, 0.76f, 0.07f)});
    }
    return Shape();
}

Color mix(Color a, Color b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

Image panel(const PanelStyle& st) {
    Canvas c(st.width, st.height);
    const float m = st.shadow ? st.shadowMargin : 0.f;
    const float w = st.width - 2 * m, h = st.height - 2 * m;
    const Shape body = Shape::roundedRect(m, m * 0.6f, w, h, st.radius);
    if (st.shadow) c.shadow(body, st.shadowColor, m * 0.9f, 0, m * 0.4f);
    const Paint fill = st.fillBottom ? Paint::vertical(st.fill, *st.fillBottom, m, m + h) : Paint(st.fill);
    c.fill(body, fill);
    if (st.borderWidth > 0)
        c.fill(Shape::stroke(Shape::offset(body, -st.borderWidth / 2), st.borderWidth), st.border);
    return c.toImage();
}

Image disc(int size, Color fill, Color border, float borderWidth) {
    Canvas c(size, size);
    const Shape d = Shape::circle(size / 2.f, size / 2.f, size / 2.f - 0.5f);
    c.fill(d, fill);
    if (borderWidth > 0) c.fill(Shape::stroke(Shape::offset(d, -borderWidth / 2), borderWidth), border);
    return c.toImage();
}

Image ring(int size, float thickness, Color color) {
    Canvas c(size, size);
    c.fill(Shape::stroke(Shape::circle(size / 2.f, size / 2.f, size / 2.f - thickness / 2 - 0.5f), thickness),
           color);
    return c.toImage();
}

Image board(const BoardStyle& st) {
    Canvas c(st.size, st.size);
    const float sq = st.size / 8.f;
    for (int row = 0; row < 8; ++row)
        for (int file = 0; file < 8; ++file)
            // Row 0 is rank 8; a8 (row 0, file 0) is light, a1 dark.
            c.fill(Shape::rect(file * sq, row * sq, sq, sq), (row + file) % 2 == 0 ? st.light : st.dark);
    Fonts* fonts = st.coordinates ? Fonts::shared() : nullptr;
    if (fonts) {
        TextStyle ts;
        ts.size = std::max(10, static_cast<int>(sq * 0.2f));
        ts.bold = true;
        const int pad = static_cast<int>(sq * 0.05f);
        for (int i = 0; i < 8; ++i) {
            // Letters in the bottom row's lower right corners, numbers in the left column's upper left.
            ts.color = i % 2 == 0 ? st.light : st.dark;
            const Image letter = fonts->renderText(std::string(1, static_cast<char>('a' + i)), ts);
            c.draw(letter, static_cast<int>((i + 1) * sq) - letter.width - pad,
                   st.size - letter.height - pad / 2);
            ts.color = i % 2 == 0 ? st.dark : st.light;
            const Image number = fonts->renderText(std::string(1, static_cast<char>('8' - i)), ts);
            c.draw(number, pad, static_cast<int>(i * sq) + pad / 2);
        }
    }
    return c.toImage();
}

Image boardFrame(int boardSize, int width) {
    const int size = boardSize + 2 * width;
    Canvas c(size, size);
    const Shape outer = Shape::roundedRect(0, 0, size, size, width * 0.7f);
    // Open in the middle, so the frame may go over the board as well as under it.
    c.fill(Shape::subtract(outer, Shape::rect(width, width, boardSize, boardSize)),
           Paint::vertical(Color::hex(0x6B4A2F), Color::hex(0x3F2A1A), 0, size));
    c.fill(Shape::stroke(Shape::offset(outer, -1.5f), 3.f), Color::hex(0xA57B52, 160));
    // A thin light line where the squares meet the frame.
    c.fill(Shape::stroke(Shape::rect(width, width, boardSize, boardSize), 4.f), Color::hex(0xE6C99A, 200));
    return c.toImage();
}

Image squareHighlight(int size, Color color) {
    Canvas c(size, size);
    c.fill(Shape::rect(0, 0, size, size), color);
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
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s * 0.06f, len = s * 0.22f, hw = s * 0.035f;
    for (int corner = 0; corner < 4; ++corner) {
        const float x = corner % 2 ? s - m : m, y = corner / 2 ? s - m : m;
        const float dx = corner % 2 ? -len : len, dy = corner / 2 ? -len : len;
        c.fill(Shape::unite(Shape::segment({x, y}, {x + dx, y}, hw), Shape::segment({x, y}, {x, y + dy}, hw)),
               color);
    }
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
    c.shadow(cross, kShadow, s * 0.05f, 0, s * 0.02f);
    c.fill(Shape::offset(cross, s * 0.02f), Color::hex(0xFFFFFF, 220));
    c.fill(cross, Color::hex(0xE53935));
    return c.toImage();
}

Image checkMark(int size, Color color) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    c.fill(Shape::unite(u.seg(0.2f, 0.52f, 0.42f, 0.74f, 0.075f), u.seg(0.42f, 0.74f, 0.8f, 0.3f, 0.075f)),
           color);
    return c.toImage();
}

Image checkbox(int size, bool checked) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Shape box = Shape::roundedRect(s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f, s * 0.2f);
    if (checked) {
        c.fill(box, Paint::vertical(Color::hex(0x66BB6A), Color::hex(0x388E3C), 0, s));
        c.draw(checkMark(size), 0, 0);
    } else {
        c.fill(box, Color::hex(0x1B2230, 200));
        c.fill(Shape::stroke(Shape::offset(box, -s * 0.03f), s * 0.06f), Color::hex(0x8A97B0));
    }
    return c.toImage();
}

Image sliderTrack(int width, int height, Color color) {
    Canvas c(width, height);
    c.fill(Shape::roundedRect(0, 0, width, height, height / 2.f), color);
    return c.toImage();
}

Image sliderKnob(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Shape knob = Shape::circle(s / 2, s * 0.47f, s * 0.4f);
    c.shadow(knob, kShadow, s * 0.08f, 0, s * 0.04f);
    c.fill(knob, Paint::vertical(Color::hex(0xFFFFFF), Color::hex(0xD6DBE4), s * 0.07f, s * 0.87f));
    c.fill(Shape::stroke(Shape::offset(knob, -1.f), 2.f), Color::hex(0x9AA3B5));
    return c.toImage();
}

Image spinner(int size, Color color) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    c.fill(Shape::stroke(u.circle(0.5f, 0.5f, 0.4f), size * 0.09f), color.withAlpha(color.a / 4));
    c.fill(Shape::unite(
               u.arc(0.5f, 0.5f, 0.4f, 0.045f, -90, 30),
               Shape::unite(u.circle(0.5f, 0.1f, 0.045f), u.circle(0.5f + 0.4f * std::cos(deg(30)),
                                                                   0.5f + 0.4f * std::sin(deg(30)), 0.045f))),
           color);
    return c.toImage();
}

Image turnIndicator(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Shape dot = Shape::circle(s / 2, s / 2, s * 0.22f);
    c.shadow(dot, Color::hex(0x69F0AE, 200), s * 0.25f, 0, 0);
    c.fill(dot, Paint::vertical(Color::hex(0xB9F6CA), Color::hex(0x00C853), s * 0.28f, s * 0.72f));
    return c.toImage();
}

Image icon(Icon kind, int size, Color color) {
    Canvas c(size, size);
    c.fill(iconShape(kind, static_cast<float>(size)), color);
    return c.toImage();
}

Image emblem(int size) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    const float s = static_cast<float>(size);
    const Shape badge = u.circle(0.5f, 0.5f, 0.46f);
    c.shadow(badge, kShadow, s * 0.04f, 0, s * 0.015f);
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
    const Shape d = Shape::circle(s / 2, s / 2, s / 2 - 1);
    c.fill(d, white ? Paint::vertical(Color::hex(0x5C6F91), Color::hex(0x34425E), 0, s)
                    : Paint::vertical(Color::hex(0xC9B28E), Color::hex(0x8E7453), 0, s));
    c.fill(Shape::stroke(Shape::offset(d, -s * 0.025f), s * 0.05f), Color::hex(0xE0B84C));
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
            const float a = (y + x - w / 2) / tile, b = (y - x + w / 2) / tile;
            const float ra = std::round(a), rb = std::round(b);
            const float edge = std::min(0.5f - std::abs(a - ra), 0.5f - std::abs(b - rb)) * tile /
                               std::numbers::sqrt2_v<float>;
            const bool filled = static_cast<long>(ra + rb) % 2 == 0;
            return filled ? -edge : edge;
        },
        0, 0, w, h);
    c.fill(diamonds, Color::hex(0xFFFFFF, 6));
    c.shadow(Shape::circle(w / 2, h * 0.22f, w * 0.35f), glow, w * 0.3f, 0, 0);
    return c.toImage();
}

Image skinX(int size, Color color) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    const Shape x =
        Shape::unite(u.seg(0.22f, 0.22f, 0.78f, 0.78f, 0.08f), u.seg(0.78f, 0.22f, 0.22f, 0.78f, 0.08f));
    c.shadow(x, kShadow, size * 0.05f, 0, size * 0.03f);
    c.fill(x, Paint::vertical(color, mix(color, Color::hex(0x000000), 0.35f), 0.2f * size, 0.8f * size));
    return c.toImage();
}

Image skinO(int size, Color color) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    const Shape o = Shape::stroke(u.circle(0.5f, 0.5f, 0.3f), 0.15f * size);
    c.shadow(o, kShadow, size * 0.05f, 0, size * 0.03f);
    c.fill(o, Paint::vertical(color, mix(color, Color::hex(0x000000), 0.35f), 0.2f * size, 0.8f * size));
    return c.toImage();
}

}  // namespace media
