#pragma once
// Anti-aliased vector drawing for the sprites the game draws by code. Shapes are signed distance
// functions (negative inside, in pixels), so one shape gives its fill, its border (stroke) and its
// shadow (blurred coverage) without separate outline code, and edges get one pixel of smooth coverage.
#include <functional>
#include <vector>

#include "platform/media/Image.h"

namespace media {

struct Point {
    float x = 0, y = 0;
};

class Shape {
  public:
    using Distance = std::function<float(float x, float y)>;

    Shape() = default;
    // bounds: left, top, right, bottom in pixels; pixels outside are known to be outside the shape.
    Shape(Distance distance, float left, float top, float right, float bottom)
        : _distance(std::move(distance)), _left(left), _top(top), _right(right), _bottom(bottom) {}

    static Shape rect(float x, float y, float w, float h) { return roundedRect(x, y, w, h, 0); }
    static Shape roundedRect(float x, float y, float w, float h, float radius);
    static Shape circle(float cx, float cy, float radius);
    static Shape ellipse(float cx, float cy, float rx, float ry);
    // A line from a to b with round caps, halfWidth on each side.
    static Shape segment(Point a, Point b, float halfWidth);
    // A closed polygon (any winding, may be concave).
    static Shape polygon(std::vector<Point> points);
    // The band of the given width centred on the outline of s (borders, rings).
    static Shape stroke(const Shape& s, float width);
    static Shape unite(const Shape& a, const Shape& b);
    static Shape intersect(const Shape& a, const Shape& b);
    static Shape subtract(const Shape& a, const Shape& b);
    // Grows (positive) or shrinks the shape by d pixels.
    static Shape offset(const Shape& s, float d);
    // The points whose angle around (cx, cy) lies in [from, to] radians (0 = right, clockwise on screen).
    static Shape wedge(float cx, float cy, float from, float to, float reach);

    float distance(float x, float y) const { return _distance ? _distance(x, y) : 1e9f; }
    float left() const { return _left; }
    float top() const { return _top; }
    float right() const { return _right; }
    float bottom() const { return _bottom; }

  private:
    Distance _distance;
    float _left = 0, _top = 0, _right = 0, _bottom = 0;
};

// A colour that may vary linearly between two points (a gradient); a plain colour when from == to.
struct Paint {
    Color from;
    Color to;
    Point start{0, 0};
    Point end{0, 1};

    Paint(Color c) : from(c), to(c) {}  // NOLINT: a colour is a paint
    static Paint vertical(Color top, Color bottom, float y0, float y1) {
        Paint p(top);
        p.to = bottom;
        p.start = {0, y0};
        p.end = {0, y1};
        return p;
    }
};

// Coverage of each pixel, 0..1.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> values;
    Mask(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w) * h, 0.f) {}
    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

class Canvas {
  public:
    Canvas(int width, int height);

    int width() const { return _w; }
    int height() const { return _h; }

    void fill(const Shape& shape, const Paint& paint, float opacity = 1.f);
    // A soft drop shadow of the shape: its coverage blurred by about `blur` pixels, moved by (dx, dy).
    void shadow(const Shape& shape, Color color, float blur, float dx, float dy);
    // Paints the mask at (x, y) (its top left corner) with the paint.
    void fillMask(const Mask& mask, int x, int y, const Paint& paint, float opacity = 1.f);
    // Composites an image at (x, y).
    void draw(const Image& image, int x, int y, float opacity = 1.f);

    Image toImage() const;

  private:
    void blendPixel(int x, int y, float r, float g, float b, float a);  // premultiplied source over
    std::vector<float> _rgba;                                           // premultiplied
    int _w, _h;
};

Mask coverage(const Shape& shape, int width, int height);
// Three box blurs, close to a gaussian of that radius.
void blur(Mask& mask, float radius);

}  // namespace media
