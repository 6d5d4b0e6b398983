/*
 * Computes UI sprites pixel by pixel into RGBA buffers that start out transparent. Panels and
 * circles share one path: a signed distance to the rounded outline gives each pixel its coverage,
 * which softens the edge and separates border from fill. The spinner and the background use their
 * own per-pixel formulas. Colours are floats until they are clamped and rounded to bytes on
 * writing.
 */
#include "game/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

std::uint8_t to8(float v) {
    return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

engine::Color mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void put(engine::Sprite& s, int x, int y, engine::Color c) {
    const std::size_t i = (std::size_t(y) * std::size_t(s.width) + std::size_t(x)) * 4;
    s.rgba[i] = to8(c.r);
    s.rgba[i + 1] = to8(c.g);
    s.rgba[i + 2] = to8(c.b);
    s.rgba[i + 3] = to8(c.a);
}

std::shared_ptr<engine::Sprite> blank(int w, int h) {
    return engine::Sprite::solid(std::max(w, 1), std::max(h, 1), engine::Color::clear());
}

// Signed distance from a point to a rounded rectangle centred at the origin (negative inside).
float roundedBoxDistance(float px, float py, float halfW, float halfH, float r) {
    // Subtracting the radius first leaves a smaller box, which is grown again by r at the end.
    // When r equals both half sizes that box is a single point and the outline is a true circle,
    // which circle() relies on.
    const float qx = std::fabs(px) - (halfW - r);
    const float qy = std::fabs(py) - (halfH - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

engine::SpritePtr panel(const Panel& p) {
    auto s = blank(p.width, p.height);
    const float halfW = float(s->width) / 2, halfH = float(s->height) / 2;
    // A radius above half the shorter side would turn the inner box negative, so it is capped; the
    // widest rounding gives a pill.
    const float r = std::min({p.radius, halfW, halfH});
    for (int y = 0; y < s->height; ++y) {
        const float t = s->height > 1 ? float(y) / float(s->height - 1) : 0;
        engine::Color fill = mix(p.top, p.bottom, t);
        if (p.gloss > 0 && t < 0.45f) {
            // The gloss is strongest in the top row and reaches zero at 45% of the height, so the
            // band ends without a visible line. The white takes the fill's alpha to leave the
            // panel's transparency alone.
            const float g = p.gloss * (1 - t / 0.45f);
            fill = mix(fill, {1, 1, 1, fill.a}, g);
        }
        for (int x = 0; x < s->width; ++x) {
            const float d =
                roundedBoxDistance(float(x) + 0.5f - halfW, float(y) + 0.5f - halfH, halfW, halfH, r);
            // Distances are taken at pixel centres: a centre on the outline is half covered, one
            // half a pixel inside is fully covered.
            const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage <= 0) continue;
            engine::Color c = fill;
            if (p.border > 0) {
                // With a border of 3, a pixel 1 inside the outline is all border, one at 3 is an
                // even mix and one at 3.5 is all fill.
                const float inner = std::clamp(-d - p.border + 0.5f, 0.f, 1.f);
                c = mix(p.borderColor, fill, inner);
            }
            c.a *= coverage;
            put(*s, x, y, c);
        }
    }
    return s;
}

engine::SpritePtr circle(int diameter, engine::Color color, float border, engine::Color borderColor) {
    Panel p;
    p.width = p.height = diameter;
    p.radius = float(diameter) / 2;
    p.top = p.bottom = color;
    p.border = border;
    p.borderColor = borderColor;
    return panel(p);
}

engine::SpritePtr spinnerRing(int diameter, float thickness, engine::Color color) {
    auto s = blank(diameter, diameter);
    const float c = float(diameter) / 2;
    // The ring stops one pixel short of the image's edge, so its soft rim is not cut off.
    const float outer = c - 1, inner = outer - thickness;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            const float dx = float(x) + 0.5f - c, dy = c - (float(y) + 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy);
            const float edge =
                std::min(std::clamp(outer - r + 0.5f, 0.f, 1.f), std::clamp(r - inner + 0.5f, 0.f, 1.f));
            if (edge <= 0) continue;
            // angle measured clockwise from the top; the head is bright, the tail fades out
            float a = std::atan2(dx, dy);
            // atan2 gives negative angles for the left half; adding a full turn makes the angle
            // run from 0 to 2 pi.
            if (a < 0) a += 2 * kPi;
            // The sweep is 0 at the head and 1 at 270 degrees; the last quarter stays empty.
            // Opacity falls from full to 15% along it.
            const float sweep = a / (1.5f * kPi);
            if (sweep > 1) continue;
            engine::Color px = color;
            px.a *= edge * (1 - sweep * 0.85f);
            put(*s, x, y, px);
        }
    }
    return s;
}

engine::SpritePtr background(int width, int height) {
    auto s = blank(width, height);
    const engine::Color top = engine::Color::rgba8(18, 34, 74);
    const engine::Color bottom = engine::Color::rgba8(6, 12, 32);
    // At least 1, since a width below 8 would otherwise divide by zero below.
    const int square = std::max(width / 8, 1);
    for (int y = 0; y < height; ++y) {
        const float t = float(y) / float(std::max(height - 1, 1));
        const engine::Color row = mix(top, bottom, t);
        for (int x = 0; x < width; ++x) {
            engine::Color c = row;
            // a faint board, strongest in the middle band, fading to the edges
            if (((x / square) + (y / square)) % 2 == 0) {
                const float band = 1 - std::fabs(t - 0.55f) * 1.6f;
                c = mix(c, engine::Color::rgba8(60, 90, 160), 0.10f * std::max(band, 0.f));
            }
            // vignette
            const float vx = (float(x) / float(width) - 0.5f) * 2, vy = (t - 0.5f) * 2;
            // Brightness is full at the centre, about three quarters at the middle of a side and
            // half in the corners.
            const float v = std::clamp(1 - 0.25f * (vx * vx + vy * vy), 0.f, 1.f);
            c = {c.r * v, c.g * v, c.b * v, 1};
            put(*s, x, y, c);
        }
    }
    return s;
}

}  // namespace art
