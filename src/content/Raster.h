#pragma once
// Small vector painter used by the art kit: shapes are signed distance functions (pixels,
// negative inside), painted with anti-aliased coverage and composited front over back.
//
//   Art::Canvas c(128, 128);
//   c.Fill(Art::Circle({64, 64}, 50), Art::Solid(Engine::Color::Hex(0xFF0000)));
//   Engine::Image img = c.Finish();
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace Corvane::Art {

using Engine::Color;
using Engine::Vector2;

// Signed distance in pixels from a point to a shape's edge; negative inside.
using Sdf = std::function<float(Vector2)>;
// Colour (straight alpha) at a pixel.
using Paint = std::function<Color(Vector2)>;

// Shapes. Coordinates are pixels, y grows downwards.
Sdf Circle(Vector2 centre, float radius);
Sdf Ellipse(Vector2 centre, Vector2 radii);
Sdf RoundBox(Vector2 centre, Vector2 halfSize, float cornerRadius);
Sdf Polygon(std::vector<Vector2> points);  // any simple polygon, either winding
Sdf RegularPolygon(Vector2 centre, float radius, int sides, float rotationDegrees = 0);
Sdf Star(Vector2 centre, float outer, float inner, int points, float rotationDegrees = 0);
Sdf Heart(Vector2 centre, float size);
Sdf Capsule(Vector2 a, Vector2 b, float radius);
// A ring segment: the band of `thickness` around a circle, from angle `from` to `to` (degrees,
// clockwise on screen from +x), with round ends.
Sdf Arc(Vector2 centre, float radius, float thickness, float fromDegrees, float toDegrees);
// Thick strokes through a list of points (round joins and ends).
Sdf Polyline(const std::vector<Vector2>& points, float radius);

// Shape algebra.
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);  // a without b
Sdf Grow(Sdf a, float pixels);  // negative shrinks
Sdf Move(Sdf a, Vector2 offset);
Sdf Rotate(Sdf a, Vector2 pivot, float degrees);
Sdf Scale(Sdf a, Vector2 pivot, float factor);
// Samples a costly shape once on a width x height pixel grid and answers from the samples
// (bilinear); outside the grid the distance grows with the distance to the grid.
Sdf Bake(const Sdf& a, int width, int height);

// Paints.
Paint Solid(Color c);
Paint Linear(Vector2 from, Color a, Vector2 to, Color b);
Paint Radial(Vector2 centre, float radius, Color inner, Color outer);
Paint WithAlpha(Paint p, float alpha);

Color Lighten(Color c, float amount);  // towards white
Color Darken(Color c, float amount);   // towards black
Color Alpha(Color c, float a);

// Float RGBA canvas with premultiplied alpha; Finish() converts to the engine's straight RGBA8.
class Canvas {
public:
    // Off: canvases keep their size but paint nothing and finish blank (a run that never shows a
    // picture only needs their sizes). Set before any picture is drawn.
    static inline bool painting = true;

    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Paints `shape` over what is there. `softness` widens the edge ramp (1 = crisp, 1 px).
    void Fill(const Sdf& shape, const Paint& paint, float softness = 1.f);
    void Fill(const Sdf& shape, Color color, float softness = 1.f) { Fill(shape, Solid(color), softness); }
    // Multiplies existing alpha by the coverage of `shape` (cuts everything outside it).
    void Mask(const Sdf& shape, float softness = 1.f);
    Engine::Image Finish() const;

private:
    int width_, height_;
    std::vector<Color> pixels_;  // premultiplied
};

}  // namespace Corvane::Art
