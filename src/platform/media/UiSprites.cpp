/*
 * Makes each sprite in one of two ways. Most functions build shapes, fill them on a Canvas from
 * back to front and convert it to an image at the end. face() and fadingRing() instead work out
 * each pixel's coverage from a distance and store float colours through put(), which rounds once.
 * Positions are mostly fractions of the size, with y growing downwards, so a drawing keeps its
 * proportions at different sizes.
 */
#include "platform/media/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/media/Canvas.h"
#include "platform/media/UnitShapes.h"

namespace media {
namespace {

// Returns only the outline; icon() gives it a colour. Unit scales its own coordinates, while
// direct Shape calls must multiply by size themselves. A kind outside the enum gives a default
// Shape.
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
            // The door runs down to 0.9, past the wall's base near 0.86, so its lower rounded
            // corners fall outside the house and the doorway is open at the bottom.
            return Shape::subtract(house, Shape::roundedRect(0.42f * size, 0.6f * size, 0.16f * size,
                                                             0.3f * size, 0.04f * size));
        }
        case Icon::Undo:
            // The arc is the right half of a circle from y 0.28 to 0.78, and the two bars carry on
            // from its ends at those heights. The triangle is the arrowhead.
            return unite(
                {u.arc(0.52f, 0.53f, 0.25f, 0.055f, -90, 90), u.seg(0.52f, 0.78f, 0.3f, 0.78f, 0.055f),
                 u.seg(0.52f, 0.28f, 0.36f, 0.28f, 0.055f),
                 Shape::offset(u.poly({{0.14f, 0.28f}, {0.4f, 0.12f}, {0.4f, 0.44f}}), 0.015f * size)});
        case Icon::Settings: {
            Shape gear = u.circle(0.5f, 0.5f, 0.3f);
            for (int i = 0; i < 8; ++i) {
                // Eight teeth 45 degrees apart; the 22.5 degree start puts gaps at the top, bottom
                // and sides. Each is a thick line from the centre that sticks out from the 0.3
                // disc to 0.36.
                const float a = deg(22.5f + 45.f * i);
                gear = Shape::unite(
                    gear, u.seg(0.5f, 0.5f, 0.5f + std::cos(a) * 0.36f, 0.5f + std::sin(a) * 0.36f, 0.075f));
            }
            // The hole has to be cut last, as the teeth start at the centre and would fill it
            // again.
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
            // Both waves share a centre on the speaker's front edge, x = 0.47, and so run
            // parallel.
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
            // A band of half width 0.09 is cut before the 0.04 slash is added, leaving a gap of
            // 0.05 on either side. Without it the slash would merge with the note, both being one
            // colour.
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

}  // namespace

Image panel(const PanelStyle& st) {
    Canvas c(st.width, st.height);
    const float m = st.shadow ? st.shadowMargin : 0.f;
    const float w = st.width - 2 * m, h = st.height - 2 * m;
    // With a margin of 24 the body sits 24 from the sides, 14.4 from the top and 33.6 from the
    // bottom, leaving the larger space below for the shadow.
    const Shape body = Shape::roundedRect(m, m * 0.6f, w, h, st.radius);
    if (st.shadow) c.shadow(body, st.shadowColor, m * 0.9f, 0, m * 0.4f);
    const Paint fill = st.fillBottom ? Paint::vertical(st.fill, *st.fillBottom, m, m + h) : Paint(st.fill);
    c.fill(body, fill);
    // A stroke is centred on its outline, so the outline moves in by half the width to keep the
    // border inside the body: a width of 4 moves it by 2.
    if (st.borderWidth > 0)
        c.fill(Shape::stroke(Shape::offset(body, -st.borderWidth / 2), st.borderWidth), st.border);
    return c.toImage();
}

Image disc(int size, Color fill, Color border, float borderWidth) {
    Canvas c(size, size);
    // The half pixel left at the rim gives the smoothed edge room inside the image.
    const Shape d = Shape::circle(size / 2.f, size / 2.f, size / 2.f - 0.5f);
    c.fill(d, fill);
    if (borderWidth > 0) c.fill(Shape::stroke(Shape::offset(d, -borderWidth / 2), borderWidth), border);
    return c.toImage();
}

Image ring(int size, float thickness, Color color) {
    Canvas c(size, size);
    // The radius is that of the stroke's centre line: size 100 and thickness 10 give 44.5, so the
    // ring covers 39.5 to 49.5.
    c.fill(Shape::stroke(Shape::circle(size / 2.f, size / 2.f, size / 2.f - thickness / 2 - 0.5f), thickness),
           color);
    return c.toImage();
}

Image solidSquare(int size, Color color) {
    Canvas c(size, size);
    c.fill(Shape::rect(0, 0, size, size), color);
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
        // Drawn at the same size as the box, so the mark needs no offset.
        c.draw(checkMark(size), 0, 0);
    } else {
        c.fill(box, Color::hex(0x1B2230, 200));
        // At size 100 the box starts at 6 and this border covers 6 to 12, all of it inside the
        // box.
        c.fill(Shape::stroke(Shape::offset(box, -s * 0.03f), s * 0.06f), Color::hex(0x8A97B0));
    }
    return c.toImage();
}

Image sliderTrack(int width, int height, Color color) {
    Canvas c(width, height);
    // A corner radius of half the height makes the ends round.
    c.fill(Shape::roundedRect(0, 0, width, height, height / 2.f), color);
    return c.toImage();
}

Image sliderKnob(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // The centre lies a little above the middle to leave space for the shadow below. The knob
    // spans 0.07 to 0.87 of the height, the same range as its gradient.
    const Shape knob = Shape::circle(s / 2, s * 0.47f, s * 0.4f);
    c.shadow(knob, kSoftShadow, s * 0.08f, 0, s * 0.04f);
    c.fill(knob, Paint::vertical(Color::hex(0xFFFFFF), Color::hex(0xD6DBE4), s * 0.07f, s * 0.87f));
    // This rim is 2 pixels wide at every size, unlike the rest of the knob.
    c.fill(Shape::stroke(Shape::offset(knob, -1.f), 2.f), Color::hex(0x9AA3B5));
    return c.toImage();
}

Image spinner(int size, Color color) {
    Canvas c(size, size);
    const Unit u{static_cast<float>(size)};
    // A faint full ring at a quarter of the alpha forms the track under the bright arc; 0.09 is
    // twice the arc's half width, so the two line up.
    c.fill(Shape::stroke(u.circle(0.5f, 0.5f, 0.4f), size * 0.09f), color.withAlpha(color.a / 4));
    // The arc covers 120 degrees from the top, and a circle as wide as the arc rounds off each
    // end.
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
    // A green shadow with no shift spreads evenly and acts as the glow.
    c.shadow(dot, Color::hex(0x69F0AE, 200), s * 0.25f, 0, 0);
    c.fill(dot, Paint::vertical(Color::hex(0xB9F6CA), Color::hex(0x00C853), s * 0.28f, s * 0.72f));
    return c.toImage();
}

Image icon(Icon kind, int size, Color color) {
    Canvas c(size, size);
    c.fill(iconShape(kind, static_cast<float>(size)), color);
    return c.toImage();
}

namespace {

// Signed distance from a point to a rounded rectangle centred at the origin (negative inside).
float roundedBoxDistance(float px, float py, float halfW, float halfH, float r) {
    // Measures to a box shrunk by r, then takes r off again, which rounds the corners. For half
    // sizes of 50 and r = 10, the point (50, 0) gives 10 - 10 = 0, on the edge, and the centre
    // gives -40 - 10 = -50.
    const float qx = std::fabs(px) - (halfW - r);
    const float qy = std::fabs(py) - (halfH - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

Image face(const FaceStyle& f) {
    Image img(std::max(f.width, 1), std::max(f.height, 1));
    const float halfW = float(img.width) / 2, halfH = float(img.height) / 2;
    // A larger radius than half the shorter side would make the shrunken box negative.
    const float r = std::min({f.radius, halfW, halfH});
    const Linear top = linear(f.top), bottom = linear(f.bottom), borderColor = linear(f.borderColor);
    for (int y = 0; y < img.height; ++y) {
        // A single row has no gradient, and the test avoids dividing by zero.
        const float t = img.height > 1 ? float(y) / float(img.height - 1) : 0;
        Linear fill = mixLinear(top, bottom, t);
        if (f.gloss > 0 && t < 0.45f) {
            // Strongest in the top row and gone at 45% of the height: a gloss of 0.4 is down to
            // 0.2 at t = 0.225. White takes the fill's alpha, so the gloss does not change
            // opacity.
            const float g = f.gloss * (1 - t / 0.45f);
            fill = mixLinear(fill, {1, 1, 1, fill.a}, g);
        }
        for (int x = 0; x < img.width; ++x) {
            const float d =
                roundedBoxDistance(float(x) + 0.5f - halfW, float(y) + 0.5f - halfH, halfW, halfH, r);
            // The edge fades over one pixel: full cover half a pixel inside, half on the edge,
            // none half a pixel outside.
            const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage <= 0) continue;
            Linear c = fill;
            if (f.border > 0) {
                // 0 within the border and 1 beyond it, with a one-pixel blend: for a border of 3,
                // depth 2 gives 0, depth 3 gives 0.5 and depth 4 gives 1.
                const float inner = std::clamp(-d - f.border + 0.5f, 0.f, 1.f);
                c = mixLinear(borderColor, fill, inner);
            }
            c.a *= coverage;
            put(img, x, y, c);
        }
    }
    return img;
}

Image roundFace(int diameter, Color color, float border, Color borderColor) {
    FaceStyle f;
    f.width = f.height = diameter;
    f.radius = float(diameter) / 2;
    f.top = f.bottom = color;
    f.border = border;
    f.borderColor = borderColor;
    return face(f);
}

Image fadingRing(int diameter, float thickness, Color color) {
    Image img(std::max(diameter, 1), std::max(diameter, 1));
    const float c = float(diameter) / 2;
    // Diameter 100 and thickness 8 give a ring from 41 to 49.
    const float outer = c - 1, inner = outer - thickness;
    const Linear base = linear(color);
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // dy is flipped to point up, which together with atan2(dx, dy) makes angles run
            // clockwise from the top.
            const float dx = float(x) + 0.5f - c, dy = c - (float(y) + 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy);
            const float edge =
                std::min(std::clamp(outer - r + 0.5f, 0.f, 1.f), std::clamp(r - inner + 0.5f, 0.f, 1.f));
            if (edge <= 0) continue;
            // angle measured clockwise from the top; the head is bright, the tail fades out
            float a = std::atan2(dx, dy);
            // The left half comes out negative; nine o'clock moves from -90 to 270 degrees,
            // exactly where the tail ends.
            if (a < 0) a += 2 * kPi;
            const float sweep = a / (1.5f * kPi);
            if (sweep > 1) continue;
            Linear px = base;
            // Alpha falls from full at the head to 15% at the tail; six o'clock, two thirds of the
            // way, has about 43%.
            px.a *= edge * (1 - sweep * 0.85f);
            put(img, x, y, px);
        }
    }
    return img;
}

}  // namespace media
