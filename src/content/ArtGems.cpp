/*
 * Builds the gem pictures and the shapes and painters that other art code reuses. AddGems only
 * appends recipes: each gem kind's outline is baked at that moment, while the painting waits until
 * the recipe's draw is called. Pictures are layered back to front, so shadow, rim, body and
 * highlights must keep their order or later fills will cover earlier ones. Sizes are written for a
 * 128 px picture; the helpers multiply them by a factor k, while the recipes use them directly. Y
 * grows downwards, so a positive y offset moves a shape down.
 */
#include <cmath>

#include "content/ArtDraw.h"
#include "content/ArtKit.h"

namespace Corvane::Art {
namespace {

// The recipes below use plain pixel positions such as {64, 64} for the middle, so changing this
// alone would leave their details off centre.
constexpr int kGemPx = 128;

// Indexed by kind, like the cases of GemShape, so both must keep the order of ArtKit::kGemKinds.
constexpr unsigned kGemHex[8] = {0xF0455A, 0xFF8A2A, 0xFFD43B, 0x38D47A, 0x3A8DFF, 0xA45CFF, 0x25D4E0, 0xFF6FB8};

// A gem is one world unit square whatever its pixel size, and has no nine-slice border.
Piece Finish(const Canvas& c) { return Piece{c.Finish(), {1, 1}, {0, 0, 0, 0}}; }

}  // namespace

// Kinds past the table wrap round, so 11 gives entry 3. The kind must not be negative, because -1
// % 8 is -1 in C++.
Color GemColour(int kind) { return Color::Hex(kGemHex[kind % 8]); }

// The numbers are pixels at size 128 and k scales them: at size 64, k is 0.5 and the disc of kind
// 5 has a radius of 24. Polygons and stars are made a little small and then grown, which rounds
// their points.
Sdf GemShape(int kind, float s) {
    float k = s / 128.f;
    Vector2 c{64 * k, 64 * k};
    switch (kind % 8) {
        case 0: return Heart({c.x, c.y + 2 * k}, 92 * k);
        case 1: return Grow(RegularPolygon({c.x, c.y + 8 * k}, 50 * k, 3), 8 * k);
        case 2: return Grow(Star(c, 52 * k, 27 * k, 5), 5 * k);
        case 3: {
            // A leaf: two overlapping discs, leaning right.
            Sdf leaf = Intersect(Circle({c.x - 34 * k, c.y}, 70 * k), Circle({c.x + 34 * k, c.y}, 70 * k));
            // At size 128 the ungrown leaf is 72 px wide and about 122 px tall, nearly the whole
            // picture. Turned by 45 degrees, its tips lie about 43 px from the centre on each
            // axis, which leaves room for the growth and the shadow.
            return Rotate(Grow(leaf, 4 * k), c, 45);
        }
        case 4: return Grow(RegularPolygon(c, 50 * k, 4), 6 * k);
        case 5: return Circle(c, 48 * k);
        case 6: return RoundBox(c, {46 * k, 46 * k}, 10 * k);
        default: {
            // A four-leaf clover with its leaves on the diagonals.
            float r = 24 * k, o = 21 * k;
            Sdf leaves = Union(Union(Circle({c.x - o, c.y - o}, r), Circle({c.x + o, c.y + o}, r)),
                               Union(Circle({c.x + o, c.y - o}, r), Circle({c.x - o, c.y + o}, r)));
            // Each leaf centre is about 29.7 px from the middle but its radius is only 24, so the
            // leaves leave a hole there. This disc fills it.
            return Union(leaves, Circle(c, 18 * k));
        }
    }
}

// Call it before painting the shape itself, which then hides all but the offset, blurred edge.
void PaintShadow(Canvas& c, const Sdf& shape, Vector2 offset, float softness, float alpha) {
    c.Fill(Move(shape, offset), Color{0.02f, 0.0f, 0.08f, alpha}, softness);
}

// Line widths follow the canvas width, not the shape, so the shape must have been built for a
// canvas of this size. The highlights also sit at fixed fractions of the canvas and expect a
// roughly centred shape.
void PaintGlossy(Canvas& c, const Sdf& shape, Color base, bool sparkle) {
    float k = c.width() / 128.f;
    float h = static_cast<float>(c.height());
    PaintShadow(c, shape, {0, 4 * k}, 8 * k, 0.35f);
    // The whole shape is filled dark first; the body on top is 4 px smaller at width 128, and the
    // strip left uncovered becomes the rim.
    c.Fill(shape, Darken(base, 0.5f));
    Sdf body = Grow(shape, -4 * k);
    c.Fill(body, Linear({0, 0.12f * h}, Lighten(base, 0.3f), {0, 0.9f * h}, Darken(base, 0.12f)));
    // Light bounced up from below: a rim along the lower edge.
    c.Fill(Subtract(body, Move(body, {0, -7 * k})), Alpha(Lighten(base, 0.45f), 0.55f), 3 * k);
    // Cutting the ellipse with the shape shrunk by 9 keeps the highlight 5 px inside the body's
    // edge, whatever the outline.
    Sdf gloss = Intersect(Grow(shape, -9 * k), Ellipse({0.45f * c.width(), 0.3f * h}, {36 * k, 22 * k}));
    c.Fill(gloss, Linear({0, 0.1f * h}, Color{1, 1, 1, 0.7f}, {0, 0.45f * h}, Color{1, 1, 1, 0.08f}), 1.5f * k);
    if (sparkle) {
        // A glint bold enough to survive the gem being drawn small.
        Vector2 at{0.33f * c.width(), 0.25f * h};
        c.Fill(Circle(at, 5 * k), Color{1, 1, 1, 0.6f}, 5 * k);
        c.Fill(Star(at, 11 * k, 3.2f * k, 4), Color{1, 1, 1, 0.95f});
    }
}

// The outline is a larger copy underneath, so it adds to the shape's size and needs spare room on
// the canvas. A translucent fill would let the outline colour show through.
void PaintOutlined(Canvas& c, const Sdf& shape, const Paint& fill, float outline, Color outlineColour) {
    c.Fill(Grow(shape, outline), outlineColour);
    c.Fill(shape, fill);
}

// The points are fractions of a square in which 0.5 is the centre. With centre 64 and size 100,
// the first point {0.58, 0} lands on {72, 14} and the lowest on {50, 114}, before the small
// growth.
Sdf BoltShape(Vector2 centre, float size) {
    const Vector2 pts[] = {{0.58f, 0.0f}, {0.16f, 0.58f}, {0.45f, 0.58f}, {0.36f, 1.0f},
                           {0.84f, 0.36f}, {0.55f, 0.36f}, {0.70f, 0.0f}};
    std::vector<Vector2> v;
    for (auto p : pts) v.push_back({centre.x + (p.x - 0.5f) * size, centre.y + (p.y - 0.5f) * size});
    return Grow(Polygon(std::move(v)), size * 0.02f);
}

Sdf SnowflakeShape(Vector2 centre, float size, float stroke) {
    float r = size / 2;
    Sdf flake = Circle(centre, stroke * 0.9f);
    for (int i = 0; i < 6; ++i) {
        // Starting at -90 degrees points the first arm straight up; the others follow every 60
        // degrees.
        float a = (i * 60.f - 90.f) * 3.14159265f / 180.f;
        Vector2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        Vector2 tip = centre + dir * r;
        flake = Union(flake, Capsule(centre, tip, stroke / 2));
        Vector2 mid = centre + dir * (r * 0.58f);
        // Each arm carries two twigs that leave it at 58% of its length and end at 80%, one to
        // either side. For size 96 they start about 28 px out and end about 11.5 px aside.
        flake = Union(flake, Capsule(mid, mid + dir * (r * 0.22f) + side * (r * 0.24f), stroke / 2.4f));
        flake = Union(flake, Capsule(mid, mid + dir * (r * 0.22f) - side * (r * 0.24f), stroke / 2.4f));
    }
    return flake;
}

Sdf BombShape(Vector2 centre, float size) {
    Sdf body = Circle({centre.x - 0.04f * size, centre.y + 0.08f * size}, 0.39f * size);
    Sdf cap = Rotate(RoundBox({centre.x + 0.2f * size, centre.y - 0.22f * size}, {0.1f * size, 0.08f * size}, 0.03f * size),
                     {centre.x + 0.2f * size, centre.y - 0.22f * size}, 40);
    return Union(body, cap);
}

void PaintBomb(Canvas& c, Vector2 centre, float size) {
    float k = size / 128.f;
    Sdf body = BombShape(centre, size);
    // The fuse: an arc from the cap, ending in a spark.
    Vector2 bend{centre.x + 0.34f * size, centre.y - 0.2f * size};
    // The arc starts at 200 degrees, about 0.2 of the size right of the centre and 0.25 above it,
    // which lies inside the cap. The body is painted after the fuse and hides that joint.
    Sdf fuse = Arc(bend, 0.15f * size, 6 * k, 200, 300);
    PaintShadow(c, body, {0, 4 * k}, 8 * k, 0.35f);
    c.Fill(Grow(fuse, 2 * k), Color::Hex(0x3B2410));
    c.Fill(fuse, Color::Hex(0xC89B5A));
    c.Fill(body, Color::Hex(0x0E0B1A));
    Sdf inner = Grow(body, -4 * k);
    c.Fill(inner, Radial({centre.x - 0.14f * size, centre.y - 0.04f * size}, 0.5f * size, Color::Hex(0x5B5878),
                         Color::Hex(0x1B1830)));
    c.Fill(Intersect(inner, Ellipse({centre.x - 0.12f * size, centre.y - 0.06f * size}, {0.2f * size, 0.12f * size})),
           Color{1, 1, 1, 0.35f}, 2 * k);
    // -1.0472 radians is -60 degrees, the same direction as the arc's end at 300, so the two must
    // change together. For gem_bomb, with centre {60, 66} and size 116, the spark lands near {108,
    // 28}.
    Vector2 spark{bend.x + 0.15f * size * std::cos(-1.0472f), bend.y + 0.15f * size * std::sin(-1.0472f)};
    c.Fill(Circle(spark, 16 * k), Color{1.0f, 0.75f, 0.2f, 0.45f}, 10 * k);
    c.Fill(Star(spark, 15 * k, 5 * k, 8), Color::Hex(0xFFB020));
    c.Fill(Star(spark, 8 * k, 3 * k, 4, 45), Color::Hex(0xFFF6C0));
}

void PaintHammer(Canvas& c, Vector2 centre, float size) {
    float k = size / 128.f;
    Vector2 pivot = centre;
    // The parts are laid out upright and then turned about one pivot by one angle. A different
    // pivot or angle for one of them would pull the hammer apart.
    Sdf handle = Rotate(RoundBox({centre.x, centre.y + 14 * k}, {8 * k, 42 * k}, 7 * k), pivot, 40);
    Sdf head = Rotate(RoundBox({centre.x, centre.y - 26 * k}, {36 * k, 17 * k}, 6 * k), pivot, 40);
    Sdf band = Rotate(RoundBox({centre.x, centre.y - 26 * k}, {9 * k, 19 * k}, 3 * k), pivot, 40);
    // The band is left out: it overhangs the head by only 2 px on each side, which the 4 px
    // outline already covers.
    Sdf all = Union(handle, head);
    PaintShadow(c, all, {0, 4 * k}, 8 * k, 0.35f);
    c.Fill(Grow(all, 4 * k), Color::Hex(Palette::kOutline));
    c.Fill(handle, Linear({centre.x - 30 * k, 0}, Color::Hex(0xE0A060), {centre.x + 30 * k, 0}, Color::Hex(0x9A5A2A)));
    c.Fill(head, Linear({0, centre.y - 60 * k}, Color::Hex(0xE8ECF4), {0, centre.y + 10 * k}, Color::Hex(0x7A8296)));
    c.Fill(band, Color::Hex(0xFFC93C));
    c.Fill(Intersect(head, Move(Grow(head, -6 * k), {-3 * k, -5 * k})), Color{1, 1, 1, 0.35f}, 2 * k);
}

void PaintPalette(Canvas& c, Vector2 centre, float size) {
    float k = size / 128.f;
    Sdf board = Subtract(Ellipse(centre, {50 * k, 42 * k}), Circle({centre.x + 22 * k, centre.y + 20 * k}, 10 * k));
    // This circle's centre lies outside the ellipse, so it bites a notch out of the edge, while
    // the circle before it makes a closed hole. Growing the board for the outline narrows that
    // hole from radius 10 to 6.
    board = Subtract(board, Circle({centre.x + 44 * k, centre.y + 34 * k}, 18 * k));
    PaintShadow(c, board, {0, 4 * k}, 8 * k, 0.35f);
    c.Fill(Grow(board, 4 * k), Color::Hex(Palette::kOutline));
    c.Fill(board, Linear({0, centre.y - 40 * k}, Color::Hex(0xF6D9A8), {0, centre.y + 40 * k}, Color::Hex(0xC99A5E)));
    const Vector2 dots[] = {{-26, -12}, {-6, -24}, {18, -20}, {-28, 14}, {-6, 16}};
    // Paired with dots by index; the loop's 5 must match the length of both.
    const int kinds[] = {0, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        Vector2 p{centre.x + dots[i].x * k, centre.y + dots[i].y * k};
        c.Fill(Circle(p, 9 * k), GemColour(kinds[i]));
        c.Fill(Circle({p.x - 3 * k, p.y - 3 * k}, 3 * k), Color{1, 1, 1, 0.6f});
    }
}

void PaintSwapArrows(Canvas& c, Vector2 centre, float size, Color colour) {
    float k = size / 128.f;
    float r = 34 * k, t = 11 * k;
    // Two arcs of 130 degrees with gaps of 50 between them, which make room for the arrowheads.
    Sdf arrows = Union(Arc(centre, r, t, 200, 330), Arc(centre, r, t, 20, 150));
    // Builds a head at angle deg on the circle, its tip 16 px further along the tangent. A dir of
    // 1 points towards growing angles, clockwise on screen, and so it belongs at the arcs' ends,
    // 330 and 150.
    auto head = [&](float deg, float dir) {
        float a = deg * 3.14159265f / 180.f;
        Vector2 p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        Vector2 tangent{-std::sin(a) * dir, std::cos(a) * dir}, normal{std::cos(a), std::sin(a)};
        Vector2 tip = p + tangent * (16 * k);
        return Grow(Polygon({tip, p + normal * (14 * k) - tangent * (4 * k), p - normal * (14 * k) - tangent * (4 * k)}), 2 * k);
    };
    arrows = Union(arrows, Union(head(330, 1), head(150, 1)));
    c.Fill(Move(Grow(arrows, 3 * k), {0, 3 * k}), Color{0.02f, 0, 0.08f, 0.35f}, 4 * k);
    c.Fill(Grow(arrows, 3.5f * k), Color::Hex(Palette::kOutline));
    c.Fill(arrows, colour);
}

void AddGems(std::vector<Recipe>& out) {
    const float s = kGemPx;
    for (int kind = 0; kind < 8; ++kind) {
        std::string name = ArtKit::kGemKinds[static_cast<size_t>(kind)];
        // Both recipes of a kind copy this baked shape. They capture by value because shape and
        // kind are gone by the time draw runs.
        Sdf shape = Bake(GemShape(kind, s), kGemPx, kGemPx);
        out.push_back({"gem_" + name, [=] {
            Canvas c(kGemPx, kGemPx);
            PaintGlossy(c, shape, GemColour(kind));
            return Finish(c);
        }});
        out.push_back({"gem_flash_" + name, [=] {
            // Flash gem: the kind's own shape, a little smaller, glowing, with a lightning bolt.
            Canvas c(kGemPx, kGemPx);
            // Shrinking about the picture's centre makes room for the glow: the disc's radius of
            // 48 becomes about 41, and growing it by 8 brings the glow's edge to about 49.
            Sdf small = Scale(shape, {64, 64}, 0.86f);
            c.Fill(Grow(small, 8), Alpha(Lighten(GemColour(kind), 0.3f), 0.85f), 12);
            PaintGlossy(c, small, GemColour(kind), false);
            Sdf bolt = BoltShape({64, 66}, 62);
            c.Fill(Move(Grow(bolt, 4), {0, 3}), Color{0.02f, 0, 0.08f, 0.4f}, 4);
            PaintOutlined(c, bolt, Linear({0, 36}, Color::Hex(0xFFFFFF), {0, 96}, Color::Hex(0xFFE066)), 4,
                          Darken(GemColour(kind), 0.6f));
            return Finish(c);
        }});
    }
    out.push_back({"gem_bomb", [=] {
        Canvas c(kGemPx, kGemPx);
        PaintBomb(c, {60, 66}, 116);
        return Finish(c);
    }});
    out.push_back({"gem_frozen", [=] {
        // Frozen gem: a block of ice with a snowflake in it.
        Canvas c(kGemPx, kGemPx);
        Sdf cube = RoundBox({64, 64}, {48, 48}, 18);
        PaintShadow(c, cube, {0, 4}, 8, 0.35f);
        c.Fill(cube, Color::Hex(0x2F7FC0));
        Sdf body = Grow(cube, -4);
        c.Fill(body, Linear({0, 18}, Color::Hex(0xD8F6FF), {0, 112}, Color::Hex(0x6CC6F0)));
        // What remains after taking away a copy moved right and down is a thin strip along the top
        // and left edges.
        c.Fill(Subtract(body, Move(body, {5, 6})), Color{1, 1, 1, 0.7f}, 2);
        c.Fill(Capsule({34, 86}, {86, 34}, 5), Color{1, 1, 1, 0.3f}, 2);
        // A slightly larger blue flake, 2 px lower, goes under the white one to set it off from
        // the pale ice.
        c.Fill(SnowflakeShape({64, 66}, 66, 8), Color::Hex(0x2A6FB0));
        c.Fill(SnowflakeShape({64, 64}, 64, 7), Color::Hex(0xFFFFFF));
        return Finish(c);
    }});
    out.push_back({"gem_reorder", [=] {
        // Reorder gem: a violet-to-teal orb with two chasing arrows.
        Canvas c(kGemPx, kGemPx);
        Sdf orb = Circle({64, 64}, 50);
        PaintShadow(c, orb, {0, 4}, 8, 0.35f);
        c.Fill(orb, Color::Hex(0x3B1F6E));
        c.Fill(Grow(orb, -4), Linear({20, 20}, Color::Hex(0x7E5CFF), {108, 108}, Color::Hex(0x1FC7C0)));
        c.Fill(Intersect(Grow(orb, -9), Ellipse({58, 38}, {34, 18})),
               Linear({0, 20}, Color{1, 1, 1, 0.55f}, {0, 56}, Color{1, 1, 1, 0.05f}), 1.5f);
        PaintSwapArrows(c, {64, 64}, 112, Color::Hex(0xFFFFFF));
        return Finish(c);
    }});
    out.push_back({"gem_palette", [=] {
        // Palette placeholder: a colour wheel with a white hub, shown while the player picks.
        Canvas c(kGemPx, kGemPx);
        Sdf wheel = Circle({64, 64}, 50);
        PaintShadow(c, wheel, {0, 4}, 8, 0.35f);
        c.Fill(wheel, Color::Hex(Palette::kOutline));
        Paint hues = [](Vector2 p) {
            // Turns the angle into 0 to 1, starting at the left and running clockwise. Straight
            // right gives 0.5, so sector 3.
            float a = std::atan2(p.y - 64, p.x - 64) / (2 * 3.14159265f) + 0.5f;
            // An angle of exactly pi gives 6, and the remainder brings it back to sector 0.
            int i = static_cast<int>(a * 6) % 6;
            const int order[6] = {0, 1, 2, 3, 4, 5};
            return Lighten(GemColour(order[i]), 0.1f);
        };
        c.Fill(Grow(wheel, -4), hues);
        c.Fill(Circle({64, 64}, 22), Color::Hex(Palette::kOutline));
        c.Fill(Circle({64, 64}, 18), Linear({0, 46}, Color::Hex(0xFFFFFF), {0, 82}, Color::Hex(0xD6D0EA)));
        c.Fill(Intersect(Grow(wheel, -9), Ellipse({58, 36}, {34, 16})), Color{1, 1, 1, 0.3f}, 1.5f);
        return Finish(c);
    }});
}

}  // namespace Corvane::Art
