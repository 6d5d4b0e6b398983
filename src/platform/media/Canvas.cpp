/*
 * Draws anti-aliased shapes, masks and images in software into a buffer of floats. A Shape pairs a
 * signed distance function, negative inside and roughly in pixels, with bounds that limit which
 * pixels are visited; the combining functions wrap copies of their operands, so shapes can be
 * built from temporaries. Filling turns the distance at each pixel centre into coverage and blends
 * with colour premultiplied by alpha, which toImage divides out again. Shadows take a longer path:
 * a coverage mask is made, blurred and then painted like any other mask.
 */
#include "platform/media/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace media {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

Shape Shape::roundedRect(float x, float y, float w, float h, float radius) {
    const float cx = x + w / 2, cy = y + h / 2, hw = w / 2, hh = h / 2;
    // The radius is cut to half the shorter side: 30 on a 100 x 20 rectangle becomes 10, which
    // makes the ends half circles.
    const float r = std::min({radius, hw, hh});
    return Shape(
        [=](float px, float py) {
            // abs folds the four corners into one, and q is measured from the centre of that
            // corner's arc. Where both parts are positive the arc decides; elsewhere the nearer
            // straight edge does. In the middle of a 100 x 20 rectangle with radius 10, q is (-40,
            // 0) and the result is -10.
            const float qx = std::abs(px - cx) - hw + r, qy = std::abs(py - cy) - hh + r;
            return length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
        },
        x, y, x + w, y + h);
}

Shape Shape::circle(float cx, float cy, float radius) {
    return Shape([=](float px, float py) { return length(px - cx, py - cy) - radius; }, cx - radius,
                 cy - radius, cx + radius, cy + radius);
}

Shape Shape::ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact enough for anti-aliasing when rx and ry are not far apart.
    const float k = std::min(rx, ry);
    return Shape(
        [=](float px, float py) {
            // The outline itself is exact; only distances away from it are scaled. With rx 20 and
            // ry 10, a point 30 to the right of the centre gives (1.5 - 1) * 10 = 5.
            const float nx = (px - cx) / rx, ny = (py - cy) / ry;
            return (length(nx, ny) - 1.f) * k;
        },
        cx - rx, cy - ry, cx + rx, cy + ry);
}

Shape Shape::segment(Point a, Point b, float halfWidth) {
    return Shape(
        [=](float px, float py) {
            const float bax = b.x - a.x, bay = b.y - a.y, pax = px - a.x, pay = py - a.y;
            const float len2 = bax * bax + bay * bay;
            // The nearest point on the line, held between the ends, which makes the caps round.
            // When a and b coincide, t is 0 and the shape is a disc.
            const float t = len2 > 0 ? clamp01((pax * bax + pay * bay) / len2) : 0.f;
            return length(pax - bax * t, pay - bay * t) - halfWidth;
        },
        std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
        std::max(a.y, b.y) + halfWidth);
}

Shape Shape::polygon(std::vector<Point> pts) {
    // Starting values beyond any expected coordinate. With no points they stay inverted, so fill
    // finds no pixels to visit.
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (const Point& p : pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return Shape(
        [pts = std::move(pts)](float px, float py) {
            // Distance to the nearest edge, sign from the even-odd crossing rule.
            float best = 1e18f;
            bool inside = false;
            const std::size_t n = pts.size();
            // j trails i and starts at the last point, so the closing edge is included without
            // repeating the first point.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const Point& a = pts[j];
                const Point& c = pts[i];
                const float ex = c.x - a.x, ey = c.y - a.y, wx = px - a.x, wy = py - a.y;
                const float len2 = ex * ex + ey * ey;
                const float k = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0.f;
                const float dx = wx - ex * k, dy = wy - ey * k;
                best = std::min(best, dx * dx + dy * dy);
                // Counts edges crossed by a ray going right from the point. Comparing with > on
                // both ends counts a corner shared by two edges once, and it skips level edges, so
                // ey is not zero in the division.
                if ((a.y > py) != (c.y > py) && px < a.x + (py - a.y) * ex / ey) inside = !inside;
            }
            // Squared distances are compared in the loop, so a single root is enough.
            const float d = std::sqrt(best);
            return inside ? -d : d;
        },
        l, t, r, b);
}

Shape Shape::stroke(const Shape& s, float width) {
    const float h = width / 2;
    // abs makes both sides of the outline count alike, so half the width falls on each side. At
    // width 4, a point 1 inside gives 1 - 2 = -1 and is painted; one 3 outside gives 1 and is not.
    return Shape([s, h](float x, float y) { return std::abs(s.distance(x, y)) - h; }, s.left() - h,
                 s.top() - h, s.right() + h, s.bottom() + h);
}

Shape Shape::unite(const Shape& a, const Shape& b) {
    // Being inside either shape is enough, so the smaller distance decides and the bounds cover
    // both.
    return Shape([a, b](float x, float y) { return std::min(a.distance(x, y), b.distance(x, y)); },
                 std::min(a.left(), b.left()), std::min(a.top(), b.top()), std::max(a.right(), b.right()),
                 std::max(a.bottom(), b.bottom()));
}

Shape Shape::intersect(const Shape& a, const Shape& b) {
    // A point must be inside both shapes, so the larger distance decides and the bounds shrink to
    // the common part.
    return Shape([a, b](float x, float y) { return std::max(a.distance(x, y), b.distance(x, y)); },
                 std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::min(a.right(), b.right()),
                 std::min(a.bottom(), b.bottom()));
}

Shape Shape::subtract(const Shape& a, const Shape& b) {
    // Negating b's distance turns it inside out, leaving a outside b. Cutting never enlarges a, so
    // its bounds serve.
    return Shape([a, b](float x, float y) { return std::max(a.distance(x, y), -b.distance(x, y)); }, a.left(),
                 a.top(), a.right(), a.bottom());
}

Shape Shape::offset(const Shape& s, float d) {
    // A positive d grows the shape and a negative one shrinks it: with d 3, a point 2 outside gets
    // -1 and is now inside.
    return Shape([s, d](float x, float y) { return s.distance(x, y) - d; }, s.left() - d, s.top() - d,
                 s.right() + d, s.bottom() + d);
}

Shape Shape::wedge(float cx, float cy, float from, float to, float reach) {
    // Not a true distance; only used intersected with a band, where its edges are the band's ends.
    const Point a{cx + std::cos(from) * reach * 2, cy + std::sin(from) * reach * 2};
    std::vector<Point> pts{{cx, cy}, a};
    const int steps = 16;
    for (int i = 1; i <= steps; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / steps;
        pts.push_back({cx + std::cos(t) * reach * 2, cy + std::sin(t) * reach * 2});
    }
    return polygon(std::move(pts));
}

// Negative sizes become 0, giving an empty canvas. Each pixel takes four floats and starts out
// fully transparent.
Canvas::Canvas(int width, int height)
    : _rgba(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0.f),
      _w(std::max(width, 0)),
      _h(std::max(height, 0)) {}

// Source-over blending. r, g and b must already be multiplied by a, and x and y must lie on the
// canvas, as nothing is checked here. Half-opaque white over opaque black gives 0.5 + 0 * 0.5 =
// 0.5 in each colour and 0.5 + 1 * 0.5 = 1 in alpha.
void Canvas::blendPixel(int x, int y, float r, float g, float b, float a) {
    float* p = &_rgba[(static_cast<std::size_t>(y) * _w + x) * 4];
    const float k = 1.f - a;
    p[0] = r + p[0] * k;
    p[1] = g + p[1] * k;
    p[2] = b + p[2] * k;
    p[3] = a + p[3] * k;
}

namespace {
// Works out the gradient's direction and squared length once per fill instead of per pixel. It
// keeps a reference, so the paint must outlive it.
struct PaintAt {
    const Paint& paint;
    float dx, dy, len2;
    explicit PaintAt(const Paint& p)
        : paint(p), dx(p.end.x - p.start.x), dy(p.end.y - p.start.y), len2(dx * dx + dy * dy) {}
    // Straight colour, 0..1 channels.
    void at(float x, float y, float out[4]) const {
        float t = 0.f;
        // The point's position along the line from start to end, held to 0..1. With start at x 0
        // and end at x 100, x 25 gives a quarter of the way. Equal colours or a gradient of no
        // length leave t at 0, the from colour.
        if (!(paint.from == paint.to) && len2 > 0)
            t = clamp01(((x - paint.start.x) * dx + (y - paint.start.y) * dy) / len2);
        out[0] = (paint.from.r + (paint.to.r - paint.from.r) * t) / 255.f;
        out[1] = (paint.from.g + (paint.to.g - paint.from.g) * t) / 255.f;
        out[2] = (paint.from.b + (paint.to.b - paint.from.b) * t) / 255.f;
        out[3] = (paint.from.a + (paint.to.a - paint.from.a) * t) / 255.f;
    }
};
}  // namespace

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    // The soft edge reaches half a pixel past the bounds, hence the extra pixel on each side.
    // Cutting to the canvas keeps blendPixel's index in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.left())) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.top())) - 1);
    const int x1 = std::min(_w, static_cast<int>(std::ceil(shape.right())) + 1);
    const int y1 = std::min(_h, static_cast<int>(std::ceil(shape.bottom())) + 1);
    const PaintAt pa(paint);
    float c[4];
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Coverage falls from 1 to 0 across one pixel: distance -0.5 gives 1, 0 gives 0.5, and
            // 0.5 gives 0.
            const float cov = clamp01(0.5f - shape.distance(px, py));
            if (cov <= 0.f) continue;
            pa.at(px, py, c);
            const float a = c[3] * cov * opacity;
            blendPixel(x, y, c[0] * a, c[1] * a, c[2] * a, a);
        }
    }
}

void Canvas::fillMask(const Mask& mask, int ox, int oy, const Paint& paint, float opacity) {
    const PaintAt pa(paint);
    float c[4];
    for (int my = 0; my < mask.height; ++my) {
        const int y = oy + my;
        // The mask may hang over any side of the canvas; what falls outside is skipped.
        if (y < 0 || y >= _h) continue;
        for (int mx = 0; mx < mask.width; ++mx) {
            const int x = ox + mx;
            if (x < 0 || x >= _w) continue;
            const float cov = mask.at(mx, my);
            if (cov <= 0.f) continue;
            // Gradients are placed in canvas coordinates, so moving the mask does not move the
            // gradient with it.
            pa.at(x + 0.5f, y + 0.5f, c);
            const float a = c[3] * cov * opacity;
            blendPixel(x, y, c[0] * a, c[1] * a, c[2] * a, a);
        }
    }
}

void Canvas::shadow(const Shape& shape, Color color, float blurRadius, float dx, float dy) {
    Mask m = coverage(shape, _w, _h);
    blur(m, blurRadius);
    // The shift is applied after the blur and rounded to whole pixels, so the mask needs no
    // resampling.
    fillMask(m, static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)), Paint(color));
}

void Canvas::draw(const Image& image, int ox, int oy, float opacity) {
    for (int iy = 0; iy < image.height; ++iy) {
        const int y = oy + iy;
        if (y < 0 || y >= _h) continue;
        for (int ix = 0; ix < image.width; ++ix) {
            const int x = ox + ix;
            if (x < 0 || x >= _w) continue;
            const Color c = image.at(ix, iy);
            if (c.a == 0) continue;
            // The image holds plain colour, so it is multiplied by alpha here, as blendPixel
            // expects.
            const float a = c.a / 255.f * opacity;
            blendPixel(x, y, c.r / 255.f * a, c.g / 255.f * a, c.b / 255.f * a, a);
        }
    }
}

Image Canvas::toImage() const {
    Image img(_w, _h);
    for (std::size_t i = 0; i < _rgba.size(); i += 4) {
        const float a = _rgba[i + 3];
        // Skipping empty pixels avoids dividing by zero below.
        if (a <= 0.f) continue;
        auto to8 = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.f + 0.5f); };
        // Undoes the premultiplication: red stored as 0.25 at alpha 0.5 is really 0.5, written as
        // 128.
        img.pixels[i] = to8(_rgba[i] / a);
        img.pixels[i + 1] = to8(_rgba[i + 1] / a);
        img.pixels[i + 2] = to8(_rgba[i + 2] / a);
        img.pixels[i + 3] = to8(a);
    }
    return img;
}

// Uses the same margin and edge ramp as fill, so an unblurred mask painted with fillMask has the
// same soft edge.
Mask coverage(const Shape& shape, int width, int height) {
    Mask m(width, height);
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.left())) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.top())) - 1);
    const int x1 = std::min(width, static_cast<int>(std::ceil(shape.right())) + 1);
    const int y1 = std::min(height, static_cast<int>(std::ceil(shape.bottom())) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) m.at(x, y) = clamp01(0.5f - shape.distance(x + 0.5f, y + 0.5f));
    return m;
}

namespace {
// One box blur of radius r along each row, with a running sum over the row copied between r zeros.
void rowPass(Mask& m, std::vector<float>& line, int r) {
    const float norm = 1.f / (2 * r + 1);
    // r zeros stand on each side of the row, plus one more slot for the read at x + 2 * r + 1 on
    // the last pixel.
    line.assign(static_cast<std::size_t>(m.width) + 2 * r + 1, 0.f);
    for (int y = 0; y < m.height; ++y) {
        float* row = &m.at(0, y);
        // The row is overwritten as the window moves, so the values leaving the sum must come from
        // a copy.
        std::copy(row, row + m.width, line.begin() + r);
        float sum = 0;
        for (int i = 0; i < 2 * r + 1; ++i) sum += line[i];
        for (int x = 0; x < m.width; ++x) {
            row[x] = sum * norm;
            // Slides the window by one pixel. With r 1 the row 3, 6, 9 has sums 9, 18 and 15 and
            // becomes 3, 6, 5; the last value drops because pixels outside count as zero.
            sum += line[x + 2 * r + 1] - line[x];
        }
    }
}

// The same down the columns, walking rows in memory order with one running sum per column.
void columnPass(Mask& m, int r) {
    const float norm = 1.f / (2 * r + 1);
    // A full copy, because rows already blurred are still needed unblurred when they leave the
    // sums.
    const Mask src = m;
    std::vector<float> sums(m.width, 0.f);
    // The window of row 0 holds rows 0 to r, or fewer in a mask that is not that tall; rows above
    // count as zero.
    for (int k = 0; k <= std::min(r, m.height - 1); ++k)
        for (int x = 0; x < m.width; ++x) sums[x] += src.at(x, k);
    for (int y = 0; y < m.height; ++y) {
        // The row that joins the window for the next y; null past the bottom, where nothing is
        // added. leave does the same at the top.
        const float* enter =
            y + r + 1 < m.height ? &src.values[static_cast<std::size_t>(y + r + 1) * m.width] : nullptr;
        const float* leave = y - r >= 0 ? &src.values[static_cast<std::size_t>(y - r) * m.width] : nullptr;
        float* row = &m.at(0, y);
        for (int x = 0; x < m.width; ++x) {
            row[x] = sums[x] * norm;
            if (enter) sums[x] += enter[x];
            if (leave) sums[x] -= leave[x];
        }
    }
}
}  // namespace

void blur(Mask& mask, float radius) {
    // A radius of 8 gives r 4, so each pass averages 9 pixels. A radius below 1 rounds to 0 and
    // leaves the mask as it is.
    const int r = std::max(0, static_cast<int>(std::lround(radius / 2)));
    if (r == 0 || mask.values.empty()) return;
    std::vector<float> tmp;
    // Three box blurs in a row come close to a Gaussian, and the running sums keep the cost per
    // pixel the same for any radius.
    for (int pass = 0; pass < 3; ++pass) {
        rowPass(mask, tmp, r);
        columnPass(mask, r);
    }
}

}  // namespace media
