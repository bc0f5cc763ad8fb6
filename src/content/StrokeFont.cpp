/*
 * Turns text into a signed distance function made of thick strokes, and measures how wide that
 * text will be. Both jobs look glyphs up in one table of stroke points and take their widths from
 * GridWidth, so a measured word and a drawn word agree. Shape scales the strokes to pixels once,
 * up front, and the function it returns then answers for one point at a time: the distance to the
 * nearest stroke centre line, less half the stroke width.
 */
#include "content/StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvane::Art {
namespace {

// Glyphs on a grid 4 wide and 6 tall, y down; each is a list of strokes.
using Stroke = std::vector<Vector2>;
struct Glyph {
    char c;
    // Advance in grid units, not a clip: the tail of Q reaches x 4.2 in a cell 4 wide.
    float width;
    std::vector<Stroke> strokes;
};

const std::vector<Glyph>& Glyphs() {
    // Built on the first call and kept for the whole run, so the pointers Find hands out stay
    // valid.
    static const std::vector<Glyph> glyphs = {
        {'A', 4, {{{0, 6}, {0, 1.5f}, {1.5f, 0}, {2.5f, 0}, {4, 1.5f}, {4, 6}}, {{0, 3.6f}, {4, 3.6f}}}},
        {'B', 4, {{{0, 3}, {0, 0}, {2.7f, 0}, {3.6f, 0.8f}, {3.6f, 2.2f}, {2.7f, 3}, {0, 3}, {0, 6}, {3, 6}, {4, 5.1f}, {4, 3.9f}, {3, 3}}}},
        {'C', 4, {{{4, 0.9f}, {3.1f, 0}, {0.9f, 0}, {0, 0.9f}, {0, 5.1f}, {0.9f, 6}, {3.1f, 6}, {4, 5.1f}}}},
        {'D', 4, {{{0, 0}, {0, 6}, {2.4f, 6}, {4, 4.4f}, {4, 1.6f}, {2.4f, 0}, {0, 0}}}},
        {'E', 3.6f, {{{3.6f, 0}, {0, 0}, {0, 6}, {3.6f, 6}}, {{0, 3}, {2.8f, 3}}}},
        {'F', 3.6f, {{{3.6f, 0}, {0, 0}, {0, 6}}, {{0, 3}, {2.8f, 3}}}},
        {'G', 4, {{{4, 0.9f}, {3.1f, 0}, {0.9f, 0}, {0, 0.9f}, {0, 5.1f}, {0.9f, 6}, {3.1f, 6}, {4, 5.1f}, {4, 3.3f}, {2.2f, 3.3f}}}},
        {'H', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', 2, {{{1, 0}, {1, 6}}, {{0, 0}, {2, 0}}, {{0, 6}, {2, 6}}}},
        {'J', 4, {{{4, 0}, {4, 5.1f}, {3.1f, 6}, {0.9f, 6}, {0, 5.1f}}}},
        {'K', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.5f}}, {{1.3f, 2.4f}, {4, 6}}}},
        {'L', 3.6f, {{{0, 0}, {0, 6}, {3.6f, 6}}}},
        {'M', 4.8f, {{{0, 6}, {0, 0}, {2.4f, 3.4f}, {4.8f, 0}, {4.8f, 6}}}},
        {'N', 4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'O', 4, {{{0.9f, 0}, {3.1f, 0}, {4, 0.9f}, {4, 5.1f}, {3.1f, 6}, {0.9f, 6}, {0, 5.1f}, {0, 0.9f}, {0.9f, 0}}}},
        {'P', 4, {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.2f}, {3, 3.2f}, {0, 3.2f}}}},
        {'Q', 4, {{{0.9f, 0}, {3.1f, 0}, {4, 0.9f}, {4, 5.1f}, {3.1f, 6}, {0.9f, 6}, {0, 5.1f}, {0, 0.9f}, {0.9f, 0}}, {{2.5f, 4.5f}, {4.2f, 6.2f}}}},
        {'R', 4, {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.2f}, {3, 3.2f}, {0, 3.2f}}, {{2.2f, 3.2f}, {4, 6}}}},
        {'S', 4, {{{4, 0.9f}, {3.1f, 0}, {0.9f, 0}, {0, 0.9f}, {0, 2.1f}, {0.9f, 3}, {3.1f, 3}, {4, 3.9f}, {4, 5.1f}, {3.1f, 6}, {0.9f, 6}, {0, 5.1f}}}},
        {'T', 4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'U', 4, {{{0, 0}, {0, 5.1f}, {0.9f, 6}, {3.1f, 6}, {4, 5.1f}, {4, 0}}}},
        {'V', 4, {{{0, 0}, {2, 6}, {4, 0}}}},
        {'W', 5, {{{0, 0}, {1.2f, 6}, {2.5f, 2.4f}, {3.8f, 6}, {5, 0}}}},
        {'X', 4, {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
        {'Y', 4, {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
        {'Z', 4, {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}},
        {'0', 4, {{{0.9f, 0}, {3.1f, 0}, {4, 0.9f}, {4, 5.1f}, {3.1f, 6}, {0.9f, 6}, {0, 5.1f}, {0, 0.9f}, {0.9f, 0}}}},
        {'1', 2.4f, {{{0, 1.2f}, {1.4f, 0}, {1.4f, 6}}}},
        {'2', 4, {{{0, 0.9f}, {0.9f, 0}, {3.1f, 0}, {4, 0.9f}, {4, 2.2f}, {0, 6}, {4, 6}}}},
        {'3', 4, {{{0, 0}, {4, 0}, {1.8f, 2.6f}, {3.1f, 2.6f}, {4, 3.5f}, {4, 5.1f}, {3.1f, 6}, {0.9f, 6}, {0, 5.1f}}}},
        {'4', 4, {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}}},
        {'5', 4, {{{4, 0}, {0, 0}, {0, 2.6f}, {3.1f, 2.6f}, {4, 3.5f}, {4, 5.1f}, {3.1f, 6}, {0.9f, 6}, {0, 5.1f}}}},
        {'6', 4, {{{3.6f, 0}, {1.5f, 0}, {0, 1.5f}, {0, 5.1f}, {0.9f, 6}, {3.1f, 6}, {4, 5.1f}, {4, 3.7f}, {3.1f, 2.8f}, {0, 2.8f}}}},
        {'7', 4, {{{0, 0}, {4, 0}, {1.5f, 6}}}},
        {'8', 4, {{{0.9f, 3}, {0, 2.1f}, {0, 0.9f}, {0.9f, 0}, {3.1f, 0}, {4, 0.9f}, {4, 2.1f}, {3.1f, 3}, {0.9f, 3}, {0, 3.9f}, {0, 5.1f}, {0.9f, 6}, {3.1f, 6}, {4, 5.1f}, {4, 3.9f}, {3.1f, 3}}}},
        {'9', 4, {{{0.4f, 6}, {2.5f, 6}, {4, 4.5f}, {4, 0.9f}, {3.1f, 0}, {0.9f, 0}, {0, 0.9f}, {0, 2.3f}, {0.9f, 3.2f}, {4, 3.2f}}}},
        {'!', 1, {{{0.5f, 0}, {0.5f, 3.8f}}, {{0.5f, 6}}}},
        {'?', 4, {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {2, 3.4f}, {2, 4}}, {{2, 6}}}},
        {'+', 4, {{{0, 3}, {4, 3}}, {{2, 1}, {2, 5}}}},
        {'-', 3, {{{0, 3}, {3, 3}}}},
        {'.', 1, {{{0.5f, 6}}}},
        {' ', 2.2f, {}},
    };
    return glyphs;
}

// Matches the exact character, so a lower-case letter gives null just like an unknown sign;
// callers then advance by a blank.
const Glyph* Find(char c) {
    for (auto& g : Glyphs())
        if (g.c == c) return &g;
    return nullptr;
}

constexpr float kGap = 1.7f;  // grid units between glyphs, stroke included

// Gaps go between glyphs only, not after the last one: "AB" is 4 + 1.7 + 4 = 9.7 units. An unknown
// character counts 2.2, the width of the space.
float GridWidth(const std::string& text) {
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = Find(text[i]);
        w += g ? g->width : 2.2f;
        if (i + 1 < text.size()) w += kGap;
    }
    return w;
}

}  // namespace

// A capital is 6 units tall, so "AB" at capHeight 60 and strokeWidth 10 is 9.7 * 10 + 10 = 107
// pixels. The stroke width is added once, half for each side.
float StrokeText::Width(const std::string& text, float capHeight, float strokeWidth) {
    return GridWidth(text) * capHeight / 6.f + strokeWidth;
}

Sdf StrokeText::Shape(const std::string& text, Vector2 centre, float capHeight, float strokeWidth) {
    float unit = capHeight / 6.f;
    float x = centre.x - GridWidth(text) * unit / 2;
    float top = centre.y - capHeight / 2;
    // Each stroke keeps its bounding box, so a point skips the strokes that cannot be nearer
    // than the nearest found so far (words are drawn on large canvases).
    struct Part {
        std::vector<Vector2> pts;
        float minX, minY, maxX, maxY;
    };
    std::vector<Part> parts;
    for (char ch : text) {
        const Glyph* g = Find(ch);
        if (g) {
            for (const Stroke& s : g->strokes) {
                // The box starts inside out, so the first point sets all four sides.
                Part part{{}, 1e9f, 1e9f, -1e9f, -1e9f};
                for (Vector2 p : s) {
                    Vector2 q{x + p.x * unit, top + p.y * unit};
                    part.pts.push_back(q);
                    part.minX = std::min(part.minX, q.x);
                    part.minY = std::min(part.minY, q.y);
                    part.maxX = std::max(part.maxX, q.x);
                    part.maxY = std::max(part.maxY, q.y);
                }
                parts.push_back(std::move(part));
            }
        }
        // This advance has to match GridWidth, or the word would drift off centre. The extra gap
        // after the last glyph changes only x, which is not read again.
        x += ((g ? g->width : 2.2f) + kGap) * unit;
    }
    float radius = strokeWidth / 2;
    // The function owns its parts by move, so it stays usable after this call's locals are gone.
    return [parts = std::move(parts), radius](Vector2 p) {
        float best = 1e9f;  // squared distance to the nearest stroke centre line
        for (const Part& part : parts) {
            float dx = std::max({part.minX - p.x, 0.f, p.x - part.maxX});
            float dy = std::max({part.minY - p.y, 0.f, p.y - part.maxY});
            if (dx * dx + dy * dy >= best) continue;
            // The segment loop starts at the second point, so a dot, as in '!' or '.', needs its
            // own distance here.
            if (part.pts.size() == 1) {
                Vector2 d = p - part.pts[0];
                best = std::min(best, d.x * d.x + d.y * d.y);
            }
            for (size_t i = 1; i < part.pts.size(); ++i) {
                Vector2 a = part.pts[i - 1], ab = part.pts[i] - a, ap = p - a;
                float len2 = ab.x * ab.x + ab.y * ab.y;
                // Position of the nearest point along the segment, held to 0..1 so that beyond an
                // end the end itself counts, which rounds the caps. Two equal points would divide
                // by zero and are treated as a dot.
                float h = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
                Vector2 d = ap - ab * h;
                best = std::min(best, d.x * d.x + d.y * d.y);
            }
        }
        // Negative inside a stroke, zero on its edge: 3 pixels from the centre line of a stroke 10
        // wide gives -2. Text without strokes gives a large positive distance everywhere.
        return std::sqrt(best) - radius;
    };
}

}  // namespace Corvane::Art
