/*
 * Adds the recipes for the word pictures: praise words, banners and the title. AddLettering draws
 * nothing itself; it appends closures that run later, possibly on a worker thread, so each one
 * owns its canvas and holds what it needs by value. Inside a closure the order of the fills is the
 * depth, from glow and shadow through outline to letters and sparkles, and LetteringPiece turns
 * the finished canvas into a piece sized in world units.
 */
#include <cmath>

#include "content/ArtDraw.h"
#include "content/StrokeFont.h"

namespace Corvane::Art {
namespace {

struct WordStyle {
    Color top, bottom, outline;
};

// A word in chunky outlined letters, gradient-filled, with a drop shadow, on a `w` x `h` canvas.
void PaintWord(Canvas& c, const std::string& text, Vector2 centre, float capHeight, const WordStyle& style) {
    float stroke = capHeight * 0.22f;
    float outline = capHeight * 0.11f;
    float width = StrokeText::Width(text, capHeight, stroke) + 2 * outline;
    // Leaves 8 px free on both sides and shrinks without enlarging. A word 620 px wide on a 512 px
    // canvas gets 496 / 620 = 0.8, so a cap height of 84 becomes 67.2; stroke and outline shrink
    // with it to keep the proportions. Height is not considered.
    float fit = std::min(1.f, (c.width() - 16.f) / width);
    capHeight *= fit;
    stroke *= fit;
    outline *= fit;
    Sdf word = Bake(StrokeText::Shape(text, centre, capHeight, stroke), c.width(), c.height());
    c.Fill(Move(Grow(word, outline), {0, outline * 0.9f}), Color{0.02f, 0, 0.08f, 0.5f}, outline);
    c.Fill(Grow(word, outline), style.outline);
    // y grows downward. Taken after the fit, so the gradient spans the letters as drawn: centre 78
    // and height 84 give 36 to 120.
    float top = centre.y - capHeight / 2, bottom = centre.y + capHeight / 2;
    c.Fill(word, Linear({0, top}, style.top, {0, bottom}, style.bottom));
    // A bright band across the upper half of the letters.
    c.Fill(Intersect(word, [=](Vector2 p) { return p.y - (top + capHeight * 0.38f); }), Color{1, 1, 1, 0.28f}, 2);
}

// Board-space pictures: 128 px per world unit.
Piece LetteringPiece(const Canvas& c) { return Piece{c.Finish(), {c.width() / 128.f, c.height() / 128.f}, {0, 0, 0, 0}}; }

void Sparkles(Canvas& c, const std::vector<Vector2>& at, float size, Color colour) {
    for (size_t i = 0; i < at.size(); ++i) {
        // Odd entries shrink to 0.65: size 20 gives 20, 13, 20, 13.
        float s = size * (i % 2 ? 0.65f : 1.f);
        c.Fill(Star(at[i], s, s * 0.25f, 4), colour);
    }
}

}  // namespace

void AddLettering(std::vector<Recipe>& out) {
    struct Tier {
        const char* name;
        const char* word;
        unsigned top, bottom, outline;
    };
    // Praise tiers, rising in warmth: cool for a good group, hot for a huge one.
    const Tier tiers[] = {
        {"praise_nice", "NICE!", 0xE6FFF0, 0x3BD47A, 0x0E3A2A},
        {"praise_great", "GREAT!", 0xE8F4FF, 0x3A8DFF, 0x12204A},
        {"praise_awesome", "AWESOME!", 0xF6E8FF, 0xB066FF, 0x2A1050},
        {"praise_amazing", "AMAZING!", 0xFFF6C8, 0xFF9A1E, 0x4A1A08},
        {"praise_incredible", "INCREDIBLE!", 0xFFE8EC, 0xFF3A5A, 0x4A0818},
    };
    int index = 0;
    for (const Tier& t : tiers) {
        // t and index are copied because the loop has moved on, and tiers is gone, by the time the
        // closure runs; the copied pointers refer to string literals, which stay.
        out.push_back({t.name, [t, index] {
        Canvas c(512, 160);
        if (index >= 2) {
            // Bigger praise gets a burst of light behind it.
            c.Fill(Ellipse({256, 80}, {196, 44}), Alpha(Color::Hex(t.bottom), 0.35f), 40);
        }
        PaintWord(c, t.word, {256, 78}, 84, {Color::Hex(t.top), Color::Hex(t.bottom), Color::Hex(t.outline)});
        // Index 0 has neither light nor sparkles, 1 has sparkles of size 16, and from 2 the light
        // joins them, with sparkles up to size 22 at index 4.
        if (index >= 1) Sparkles(c, {{40, 36}, {478, 120}, {470, 30}, {30, 128}}, 14 + 2.f * index, Color::Hex(0xFFFFFF));
        return LetteringPiece(c);
        }});
        ++index;
    }
    out.push_back({"stage_clear", [=] {
        // Stage clear: a gold seal with a check mark and a "CLEAR!" ribbon.
        Canvas c(256, 256);
        Sdf seal = Grow(Star({128, 112}, 96, 82, 18), 4);
        PaintShadow(c, seal, {0, 6}, 10, 0.45f);
        // The rim is the grown seal left showing around the seal painted over it, here 4 px;
        // reversing the two fills would hide the seal.
        c.Fill(Grow(seal, 4), Color::Hex(Palette::kOutline));
        c.Fill(seal, Linear({0, 14}, Color::Hex(0xFFE98A), {0, 210}, Color::Hex(Palette::kGoldDark)));
        Sdf disc = Circle({128, 112}, 66);
        c.Fill(disc, Color::Hex(0xC86A10));
        // Shrinking by 5 leaves a darker ring of that width around the disc; the gradient runs
        // over the full disc, 112 - 66 = 46 to 112 + 66 = 178.
        c.Fill(Grow(disc, -5), Linear({0, 46}, Color::Hex(0xFFD54A), {0, 178}, Color::Hex(0xF29A1A)));
        Sdf check = Polyline({{92, 114}, {118, 140}, {166, 84}}, 12);
        c.Fill(Move(Grow(check, 5), {0, 4}), Color{0.3f, 0.1f, 0, 0.4f}, 4);
        c.Fill(Grow(check, 5), Color::Hex(0x7A3A06));
        c.Fill(check, Color::Hex(0xFFFFFF));
        Sdf ribbon = RoundBox({128, 206}, {118, 30}, 10);
        c.Fill(Grow(ribbon, 4), Color::Hex(Palette::kOutline));
        c.Fill(ribbon, Linear({0, 176}, Color::Hex(0x5AE08A), {0, 236}, Color::Hex(0x1E9A52)));
        // PaintWord fits text to the canvas, here 240 px, and not to the 236 px ribbon, so a
        // longer word has to be checked against the ribbon.
        PaintWord(c, "CLEAR!", {128, 206}, 34, {Color::Hex(0xFFFFFF), Color::Hex(0xE0FFE8), Color::Hex(0x0E4A26)});
        return LetteringPiece(c);
    }});
    out.push_back({"level_up", [=] {
        // The level-up banner's word, with a burst of light.
        Canvas c(512, 160);
        c.Fill(Ellipse({256, 80}, {220, 56}), Alpha(Color::Hex(0x3BD47A), 0.3f), 40);
        PaintWord(c, "LEVEL UP!", {256, 78}, 80, {Color::Hex(0xF4FFE0), Color::Hex(0x6BE03A), Color::Hex(0x0E3A1A)});
        Sparkles(c, {{36, 40}, {480, 118}, {468, 32}, {40, 126}}, 16, Color::Hex(0xFFFFFF));
        return LetteringPiece(c);
    }});
    out.push_back({"unlocked", [=] {
        // The time-rush unlock: an open padlock on a gold burst with an "UNLOCKED!" ribbon.
        Canvas c(320, 256);
        c.Fill(Star({160, 108}, 96, 62, 16, 5), Alpha(Color::Hex(0xFFD54A), 0.9f), 2);
        c.Fill(Circle({160, 104}, 80), Color{1, 0.95f, 0.7f, 0.5f}, 30);
        // Centred 28 px right of the body, the arc ends at x 162 and 214; the body's right edge is
        // at 208, so the leg at 214 hangs free and the lock looks open.
        Sdf shackle = Arc({188, 70}, 26, 14, 180, 360);
        Sdf leg = Capsule({214, 70}, {214, 84}, 7);
        Sdf body = RoundBox({160, 118}, {48, 38}, 12);
        Sdf hole = Union(Circle({160, 112}, 9), Capsule({160, 112}, {160, 132}, 4.5f));
        // One union gives one shadow and one outline, with no dark line where shackle and body
        // meet.
        Sdf lock = Union(Union(shackle, leg), body);
        PaintShadow(c, lock, {0, 5}, 8, 0.45f);
        c.Fill(Grow(lock, 4), Color::Hex(Palette::kOutline));
        c.Fill(Union(shackle, leg), Linear({0, 40}, Color::Hex(0xF0F2FA), {0, 90}, Color::Hex(0x9AA0B8)));
        c.Fill(body, Linear({0, 80}, Color::Hex(0xFFE27A), {0, 156}, Color::Hex(Palette::kGoldDark)));
        c.Fill(hole, Color::Hex(0x5A2A06));
        Sdf ribbon = RoundBox({160, 206}, {150, 30}, 10);
        PaintShadow(c, ribbon, {0, 4}, 6, 0.4f);
        c.Fill(Grow(ribbon, 3), Color::Hex(Palette::kOutline));
        c.Fill(ribbon, Linear({0, 176}, Color::Hex(0x7E6CFF), {0, 236}, Color::Hex(0x4A32C8)));
        PaintWord(c, "UNLOCKED!", {160, 206}, 34, {Color::Hex(0xFFFFFF), Color::Hex(0xE8E0FF), Color::Hex(0x1A1040)});
        Sparkles(c, {{40, 40}, {282, 36}, {286, 150}, {34, 150}}, 14, Color::Hex(0xFFFFFF));
        return LetteringPiece(c);
    }});
    out.push_back({"new_record", [=] {
        // New record: a red rosette ribbon with "NEW BEST!" over a gold burst.
        Canvas c(320, 192);
        Sdf burst = Star({160, 92}, 80, 52, 14, 6);
        c.Fill(burst, Alpha(Color::Hex(0xFFD54A), 0.9f), 2);
        c.Fill(Circle({160, 88}, 70), Color{1, 0.95f, 0.7f, 0.5f}, 30);
        Sdf band = RoundBox({160, 104}, {142, 36}, 12);
        // The right tail mirrors the left about x = 160, so x becomes 320 - x: 4 and 316, 40 and
        // 280, 20 and 300. The fifth point cuts the notch.
        Sdf tails = Union(Polygon({{4, 118}, {40, 118}, {40, 170}, {4, 170}, {20, 144}}),
                          Polygon({{316, 118}, {280, 118}, {280, 170}, {316, 170}, {300, 144}}));
        PaintShadow(c, Union(band, tails), {0, 5}, 8, 0.45f);
        // The tails go before the band, which then covers part of them and seems to lie in front.
        c.Fill(Grow(tails, 3), Color::Hex(Palette::kOutline));
        c.Fill(tails, Color::Hex(0x9A1426));
        c.Fill(Grow(band, 3), Color::Hex(Palette::kOutline));
        c.Fill(band, Linear({0, 68}, Color::Hex(0xFF6A7A), {0, 140}, Color::Hex(0xC81A34)));
        PaintWord(c, "NEW BEST!", {160, 104}, 40, {Color::Hex(0xFFFFFF), Color::Hex(0xFFE4A0), Color::Hex(0x4A0818)});
        Sparkles(c, {{40, 40}, {282, 36}, {250, 172}, {70, 176}}, 14, Color::Hex(0xFFFFFF));
        return LetteringPiece(c);
    }});
    out.push_back({"title", [=] {
        // The game's title.
        Canvas c(768, 200);
        PaintWord(c, "GLIMMERLOOM", {384, 96}, 100,
                  {Color::Hex(0xFFF4B8), Color::Hex(0xFF9A3C), Color::Hex(Palette::kOutline)});
        Sparkles(c, {{44, 40}, {730, 150}, {700, 30}, {80, 170}}, 20, Color::Hex(0xFFFFFF));
        return LetteringPiece(c);
    }});
}

}  // namespace Corvane::Art
