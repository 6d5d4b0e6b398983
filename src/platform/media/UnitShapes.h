#pragma once
// Helpers for sprites drawn in unit coordinates: a shape laid out on a 0..1 square scales with the image,
// so one drawing serves every size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "platform/media/Canvas.h"

namespace media {

inline constexpr float kPi = std::numbers::pi_v<float>;
// The soft shadow under icons, marks and knobs.
inline constexpr Color kSoftShadow = Color::hex(0x000000, 100);

inline float deg(float d) {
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

inline Shape unite(std::initializer_list<Shape> shapes) {
    Shape out;
    bool first = true;
    for (const Shape& sh : shapes) {
        out = first ? sh : Shape::unite(out, sh);
        first = false;
    }
    return out;
}

// a..b by t, channel by channel.
inline Color mix(Color a, Color b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Float colour arithmetic for sprites that blend per pixel and round once, at the end.
struct Linear {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Linear linear(Color c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

inline Linear mixLinear(Linear a, Linear b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline std::uint8_t to8(float v) {
    return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

inline void put(Image& img, int x, int y, Linear c) {
    img.set(x, y, Color{to8(c.r), to8(c.g), to8(c.b), to8(c.a)});
}

}  // namespace media
