/*
 * Draws antialiased pictures from maths: a shape is a function giving the distance from a point to
 * its edge, negative inside, and a paint is a function giving the colour at a point. Builders
 * return closures that hold their arguments by value, so shapes nest freely and outlive the
 * caller's variables. Fill turns distance into coverage and blends the paint into premultiplied
 * pixels, Mask trims what is already there, and Finish converts to straight 8-bit colour. With
 * Canvas::painting off, a canvas holds no pixels, and Fill and Mask return at once.
 */
#include "content/Raster.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Art {
namespace {

constexpr float kPi = 3.14159265358979f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vector2 a) { return std::sqrt(Dot(a, a)); }
float Clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    // h is how far from a to b the nearest point lies, held to 0..1 so that points past an end
    // measure to that end. When a equals b, h stays 0 and the distance to a results.
    float h = len2 > 0 ? Clampf(Dot(pa, ba) / len2, 0, 1) : 0;
    return Length(pa - ba * h);
}

// With y growing downwards, a positive angle turns clockwise on screen: (1, 0) about the origin by
// 90 degrees becomes (0, 1).
Vector2 RotatePoint(Vector2 p, Vector2 pivot, float degrees) {
    float a = degrees * kPi / 180.f, c = std::cos(a), s = std::sin(a);
    Vector2 d = p - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

}  // namespace

Sdf Circle(Vector2 centre, float radius) {
    return [=](Vector2 p) { return Length(p - centre) - radius; };
}

Sdf Ellipse(Vector2 centre, Vector2 radii) {
    // The usual first-order approximation: the implicit function over its gradient.
    return [=](Vector2 p) {
        Vector2 d = p - centre;
        // With radii (10, 5) and a point 20 to the right, k0 = 2 and k1 = 0.2, so the distance is
        // 2 * 1 / 0.2 = 10. At the centre k1 is 0, and the nearest edge is the smaller radius
        // away.
        float k0 = Length({d.x / radii.x, d.y / radii.y});
        float k1 = Length({d.x / (radii.x * radii.x), d.y / (radii.y * radii.y)});
        return k1 > 0 ? k0 * (k0 - 1.f) / k1 : -std::min(radii.x, radii.y);
    };
}

Sdf RoundBox(Vector2 centre, Vector2 halfSize, float cornerRadius) {
    return [=](Vector2 p) {
        // q is measured from the box shrunk by cornerRadius; subtracting the radius at the end
        // grows it back with round corners. Half size 10, corner 2 and a point 13 to the right of
        // centre give q.x = 5 and a distance of 3.
        Vector2 q{std::fabs(p.x - centre.x) - halfSize.x + cornerRadius,
                  std::fabs(p.y - centre.y) - halfSize.y + cornerRadius};
        Vector2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.f) - cornerRadius;
    };
}

// Needs at least one vertex, as v[0] seeds the search. Distances stay squared until the end, so
// one square root serves all edges.
Sdf Polygon(std::vector<Vector2> v) {
    return [v = std::move(v)](Vector2 p) {
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vector2 e = v[j] - v[i], w = p - v[i];
            Vector2 b = w - e * Clampf(Dot(w, e) / Dot(e, e), 0, 1);
            d = std::min(d, Dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // Each edge crossed by a horizontal ray from p flips the sign, so an odd number of
            // crossings means inside, whatever the winding. The mix of >= and < keeps a vertex
            // shared by two edges from being counted twice.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf RegularPolygon(Vector2 centre, float radius, int sides, float rotationDegrees) {
    std::vector<Vector2> pts;
    for (int i = 0; i < sides; ++i) {
        // The -90 puts the first vertex straight above the centre at rotation 0.
        float a = (rotationDegrees - 90.f + 360.f * i / sides) * kPi / 180.f;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

Sdf Star(Vector2 centre, float outer, float inner, int points, float rotationDegrees) {
    std::vector<Vector2> pts;
    // Tips and notches alternate: 5 points give 10 vertices, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = (rotationDegrees - 90.f + 180.f * i / points) * kPi / 180.f;
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

Sdf Heart(Vector2 centre, float size) {
    // Unit heart with its tip at y = 0 and its lobes near y = 1 (y up), scaled to `size`
    // and centred on `centre`.
    return [=](Vector2 p) {
        Vector2 q{std::fabs(p.x - centre.x) / size, (centre.y - p.y) / size + 0.52f};
        float d;
        // Beyond the line x + y = 1 the lobe is a circle about (0.25, 0.75). Below it the nearer
        // of the notch (0, 1) and the slanted side x = y decides, negative where x < y.
        if (q.y + q.x > 1.f) {
            d = Length(q - Vector2{0.25f, 0.75f}) - std::sqrt(2.f) / 4.f;
        } else {
            Vector2 a = q - Vector2{0.f, 1.f};
            float m = 0.5f * std::max(q.x + q.y, 0.f);
            Vector2 b = q - Vector2{m, m};
            d = std::sqrt(std::min(Dot(a, a), Dot(b, b))) * (q.x - q.y > 0 ? 1.f : -1.f);
        }
        return d * size;
    };
}

Sdf Capsule(Vector2 a, Vector2 b, float radius) {
    return [=](Vector2 p) { return SegmentDistance(p, a, b) - radius; };
}

Sdf Arc(Vector2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
    float from = fromDegrees * kPi / 180.f, to = toDegrees * kPi / 180.f;
    Vector2 endA{centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)};
    Vector2 endB{centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)};
    float half = thickness / 2;
    return [=](Vector2 p) {
        Vector2 d = p - centre;
        float ang = std::atan2(d.y, d.x);
        // fmod keeps the sign of its first argument, so two extra turns hold rel at 0 or above for
        // starts up to 540 degrees. toDegrees must not be below fromDegrees: for an arc from 350
        // to 370, a point at 5 degrees gives rel = 15, within the sweep of 20.
        float rel = std::fmod(ang - from + 4 * kPi, 2 * kPi);
        if (rel <= to - from) return std::fabs(Length(d) - radius) - half;
        // Outside the sweep the nearest part is an end point, which gives the stroke round caps.
        return std::min(Length(p - endA), Length(p - endB)) - half;
    };
}

Sdf Polyline(const std::vector<Vector2>& points, float radius) {
    return [=](Vector2 p) {
        // With no points d stays huge and nothing is covered; a single point draws a dot.
        float d = 1e9f;
        if (points.size() == 1) d = Length(p - points[0]);
        for (size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
        return d - radius;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating b turns it inside out, so max keeps what is in a but not in b.
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Sdf Grow(Sdf a, float pixels) {
    return [=](Vector2 p) { return a(p) - pixels; };
}
Sdf Move(Sdf a, Vector2 offset) {
    // Moving a shape means asking it about the point shifted the opposite way; Rotate and Scale
    // invert their transforms likewise.
    return [=](Vector2 p) { return a(p - offset); };
}
Sdf Rotate(Sdf a, Vector2 pivot, float degrees) {
    return [=](Vector2 p) { return a(RotatePoint(p, pivot, -degrees)); };
}
Sdf Scale(Sdf a, Vector2 pivot, float factor) {
    // The distance is scaled back up so that edge softness stays in canvas pixels. Factor 2 on a
    // circle of radius 2: a point 6 from the pivot at its centre asks at 3, gets 1 and returns 2,
    // as radius 4 would.
    return [=](Vector2 p) { return a(pivot + (p - pivot) / factor) * factor; };
}

Paint Solid(Color c) {
    return [=](Vector2) { return c; };
}
Paint Linear(Vector2 from, Color a, Vector2 to, Color b) {
    Vector2 dir = to - from;
    float len2 = Dot(dir, dir);
    return [=](Vector2 p) { return Color::Lerp(a, b, len2 > 0 ? Clampf(Dot(p - from, dir) / len2, 0, 1) : 0); };
}
Paint Radial(Vector2 centre, float radius, Color inner, Color outer) {
    return [=](Vector2 p) { return Color::Lerp(inner, outer, Clampf(Length(p - centre) / radius, 0, 1)); };
}
Paint WithAlpha(Paint p, float alpha) {
    return [=](Vector2 q) {
        Color c = p(q);
        // Scales the paint's own alpha, so a fading gradient keeps its shape; Alpha below replaces
        // the value instead.
        c.a *= alpha;
        return c;
    };
}

Color Lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color Darken(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(painting ? static_cast<size_t>(width) * height : 0, Color{0, 0, 0, 0}) {}

namespace {
float Coverage(float d, float softness) {
    float t = Clampf(0.5f - d / softness, 0, 1);
    return softness > 1.f ? t * t * (3 - 2 * t) : t;
}
}  // namespace

void Canvas::Fill(const Sdf& shape, const Paint& paint, float softness) {
    if (!painting) return;
    // Shapes are distance bounds, so a tile whose centre lies farther out than its own radius
    // plus the edge ramp cannot be touched: skip it without looking at its pixels.
    constexpr int kTile = 8;
    // Half the diagonal of an 8-pixel tile is about 5.66; softness 1 adds 0.5 and the margin 1, so
    // reach is about 7.16.
    const float reach = kTile * 0.7072f + 0.5f * softness + 1.f;
    for (int ty = 0; ty < height_; ty += kTile) {
        for (int tx = 0; tx < width_; tx += kTile) {
            if (shape({tx + kTile * 0.5f, ty + kTile * 0.5f}) > reach) continue;
            int yEnd = std::min(ty + kTile, height_), xEnd = std::min(tx + kTile, width_);
            for (int y = ty; y < yEnd; ++y) {
                for (int x = tx; x < xEnd; ++x) {
                    Vector2 p{x + 0.5f, y + 0.5f};
                    float cov = Coverage(shape(p), softness);
                    if (cov <= 0) continue;
                    Color c = paint(p);
                    float a = c.a * cov;
                    Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
                    // Stored colour is already multiplied by alpha. White at a = 0.5 over opaque
                    // black gives 0.5 in each colour channel and alpha 0.5 + 1 * 0.5 = 1.
                    dst.r = c.r * a + dst.r * (1 - a);
                    dst.g = c.g * a + dst.g * (1 - a);
                    dst.b = c.b * a + dst.b * (1 - a);
                    dst.a = a + dst.a * (1 - a);
                }
            }
        }
    }
}

void Canvas::Mask(const Sdf& shape, float softness) {
    if (!painting) return;
    // Visits every pixel, with no tile skipping as in Fill, because pixels far outside the shape
    // are the ones to clear.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float cov = Coverage(shape({x + 0.5f, y + 0.5f}), softness);
            Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
            dst.r *= cov;
            dst.g *= cov;
            dst.b *= cov;
            dst.a *= cov;
        }
    }
}

Engine::Image Canvas::Finish() const {
    Engine::Image img(width_, height_);
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(Clampf(v, 0, 1) * 255.f)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        // Colour is divided by alpha to undo the premultiplication, so empty pixels must be passed
        // over.
        if (c.a <= 0.f) continue;
        img.pixels[i] = Engine::Image::Pack(to8(c.r / c.a), to8(c.g / c.a), to8(c.b / c.a), to8(c.a));
    }
    return img;
}

}  // namespace Corvane::Art

namespace Corvane::Art {

// Samples a costly shape once per pixel into a grid that copies of the returned shape share. The
// result reads back by bilinear interpolation.
Sdf Bake(const Sdf& a, int width, int height) {
    if (!Canvas::painting) return a;  // only painting asks a baked shape
    auto grid = std::make_shared<std::vector<float>>(static_cast<size_t>(width) * height);
    // Sample coarsely first; a tile whose corners are all far from the edge takes the
    // interpolated coarse values (exact enough for soft shadows), the rest is sampled exactly.
    constexpr int kStep = 4;
    constexpr float kFar = 24.f;
    // The two extra nodes close the last partial tile: width 10 gives 4 nodes at 0, 4, 8 and 12.
    int cw = width / kStep + 2, ch = height / kStep + 2;
    std::vector<float> coarse(static_cast<size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            coarse[static_cast<size_t>(y) * cw + x] = a({static_cast<float>(x * kStep), static_cast<float>(y * kStep)});
    for (int ty = 0; ty < ch - 1; ++ty) {
        for (int tx = 0; tx < cw - 1; ++tx) {
            float c00 = coarse[static_cast<size_t>(ty) * cw + tx], c10 = coarse[static_cast<size_t>(ty) * cw + tx + 1];
            float c01 = coarse[static_cast<size_t>(ty + 1) * cw + tx], c11 = coarse[static_cast<size_t>(ty + 1) * cw + tx + 1];
            // One corner within 24 of the edge, inside or out, is enough to sample the whole tile
            // exactly.
            bool far = std::min({std::fabs(c00), std::fabs(c10), std::fabs(c01), std::fabs(c11)}) > kFar;
            for (int y = ty * kStep; y < std::min((ty + 1) * kStep, height); ++y) {
                for (int x = tx * kStep; x < std::min((tx + 1) * kStep, width); ++x) {
                    Vector2 p{x + 0.5f, y + 0.5f};
                    float v;
                    if (far) {
                        float fx = (p.x - tx * kStep) / kStep, fy = (p.y - ty * kStep) / kStep;
                        v = (c00 * (1 - fx) + c10 * fx) * (1 - fy) + (c01 * (1 - fx) + c11 * fx) * fy;
                    } else {
                        v = a(p);
                    }
                    (*grid)[static_cast<size_t>(y) * width + x] = v;
                }
            }
        }
    }
    return [grid, width, height](Vector2 p) {
        // Values belong to pixel centres, so p.x = 5.5 must read column 5 exactly.
        float fx = p.x - 0.5f, fy = p.y - 0.5f;
        float cx = Clampf(fx, 0, width - 1.f), cy = Clampf(fy, 0, height - 1.f);
        int x0 = static_cast<int>(cx), y0 = static_cast<int>(cy);
        int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
        float tx = cx - x0, ty = cy - y0;
        auto at = [&](int x, int y) { return (*grid)[static_cast<size_t>(y) * width + x]; };
        float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
        float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
        float d = top + (bottom - top) * ty;
        // Beyond the grid the border value grows by the distance to it: 10 pixels past a border
        // value of 3 gives 13.
        return d + Length({fx - cx, fy - cy});
    };
}

}  // namespace Corvane::Art
