/*
 * Registers the prop icons in colour on 128 px canvases and the white interface glyphs on 96 px
 * ones. Prop icons call the shared painters or layer their own fills, while each glyph is reduced
 * to a single shape that goes through one common painter. Since a glyph has just one fill, its
 * inner details must be holes or gaps cut with Subtract. Some glyph shapes are built while
 * registering and others inside the draw function, but painting always waits for draw.
 */
#include <cmath>

#include "content/ArtDraw.h"

namespace Corvane::Art {
namespace {

// A 96 px glyph is thus 48 units wide and a 128 px prop icon 64.
constexpr float kIconPxPerUnit = 2.f;

Piece IconPiece(const Canvas& c) { return Piece{c.Finish(), {c.width() / kIconPxPerUnit, c.height() / kIconPxPerUnit}, {0, 0, 0, 0}}; }

// Interface glyphs: white with a soft dark drop, drawn on a 96 px square.
Piece IconGlyph(const Sdf& shape) {
    Canvas c(96, 96);
    // The shadow is grown by 2 px as well as lowered, so it also shows faintly around the sides
    // and keeps white glyphs readable on light backgrounds.
    c.Fill(Move(Grow(shape, 2), {0, 3}), Color{0.02f, 0, 0.08f, 0.45f}, 4);
    c.Fill(shape, Linear({0, 10}, Color::Hex(0xFFFFFF), {0, 86}, Color::Hex(0xE4DEF6)));
    return IconPiece(c);
}
// Wraps a shape that is already built. The lambda owns it and only reads it, so the recipe can be
// drawn more than once; the call inside picks the one-argument overload.
Recipe IconGlyph(std::string name, Sdf shape) {
    return {std::move(name), [shape = std::move(shape)] { return IconGlyph(shape); }};
}

// Stays in the left half, up to about x 51, so that waves or a cross fit beside it.
Sdf Speaker() {
    return Grow(Polygon({{16, 38}, {30, 38}, {48, 22}, {48, 74}, {30, 58}, {16, 58}}), 3);
}

Sdf Note() {
    Sdf heads = Union(Rotate(Ellipse({30, 70}, {11, 8}), {30, 70}, -20), Rotate(Ellipse({66, 62}, {11, 8}), {66, 62}, -20));
    Sdf stems = Union(RoundBox({39, 44}, {3.5f, 26}, 2), RoundBox({75, 36}, {3.5f, 26}, 2));
    // The beam's ends match the outer sides of the stems: 39 - 3.5 = 35.5 and 75 + 3.5 = 78.5.
    // Moving a stem means moving the beam too.
    Sdf beam = Polygon({{35.5f, 18}, {78.5f, 8}, {78.5f, 22}, {35.5f, 32}});
    return Union(Union(heads, stems), beam);
}

// The stroke is a radius and adds to half: 22 and 8 reach 30 px from the centre along each axis.
Sdf Cross(Vector2 c, float half, float stroke) {
    return Union(Capsule({c.x - half, c.y - half}, {c.x + half, c.y + half}, stroke),
                 Capsule({c.x - half, c.y + half}, {c.x + half, c.y - half}, stroke));
}

Sdf Slash() { return Capsule({18, 18}, {78, 78}, 5); }

// A ball bouncing to the right: its arc of travel and two fading earlier places behind it.
Sdf Rush() {
    Sdf ball = Circle({70, 34}, 15);
    Sdf trail = Union(Circle({42, 50}, 9), Circle({20, 70}, 5.5f));
    Sdf ground = Capsule({14, 84}, {82, 84}, 3);
    return Union(Union(ball, trail), ground);
}

}  // namespace

void AddIcons(std::vector<Recipe>& out) {
    // Prop icons, in colour, for the prop buttons.
    out.push_back({"icon_hammer", [=] {
        Canvas c(128, 128);
        PaintHammer(c, {64, 64}, 118);
        return IconPiece(c);
    }});
    out.push_back({"icon_colour_change", [=] {
        Canvas c(128, 128);
        PaintPalette(c, {64, 66}, 116);
        return IconPiece(c);
    }});
    out.push_back({"icon_bomb", [=] {
        Canvas c(128, 128);
        PaintBomb(c, {58, 68}, 112);
        return IconPiece(c);
    }});
    out.push_back({"icon_flash", [=] {
        Canvas c(128, 128);
        // Size 100 around y 64 runs from 14 to 114, the same span as the fill's gradient.
        Sdf bolt = BoltShape({64, 64}, 100);
        c.Fill(Grow(bolt, 8), Color{1.0f, 0.85f, 0.3f, 0.45f}, 12);
        PaintOutlined(c, bolt, Linear({0, 14}, Color::Hex(0xFFF6B0), {0, 114}, Color::Hex(0xFFB81E)), 5,
                      Color::Hex(Palette::kOutline));
        return IconPiece(c);
    }});
    out.push_back({"icon_frozen", [=] {
        Canvas c(128, 128);
        // With its 5 px outline and a shadow 4 px lower, the flake reaches about y 125, so there
        // is hardly any room to enlarge it.
        Sdf flake = SnowflakeShape({64, 62}, 96, 12);
        c.Fill(Move(Grow(flake, 5), {0, 4}), Color{0.02f, 0, 0.08f, 0.35f}, 5);
        c.Fill(Grow(flake, 5), Color::Hex(0x1E5C9A));
        c.Fill(flake, Linear({0, 12}, Color::Hex(0xFFFFFF), {0, 116}, Color::Hex(0x8FDBFF)));
        return IconPiece(c);
    }});
    out.push_back({"icon_reorder", [=] {
        Canvas c(128, 128);
        // The size is a scale, not the drawn width, so it may exceed the canvas. At 150 the
        // outlined arrowheads reach about 63 px from the centre, just inside the 64 available.
        PaintSwapArrows(c, {64, 64}, 150, Color::Hex(0x6EF0D8));
        return IconPiece(c);
    }});

    // Interface glyphs.
    {
        Sdf waves = Union(Arc({44, 48}, 16, 7, -50, 50), Arc({44, 48}, 30, 7, -50, 50));
        out.push_back(IconGlyph("icon_sound_on", Union(Speaker(), waves)));
        out.push_back(IconGlyph("icon_sound_off", Union(Speaker(), Cross({70, 48}, 11, 4.5f))));
    }
    out.push_back(IconGlyph("icon_music_on", Note()));
    // The slash is first cut out 6 px wider on each side and then added back. Without that gap the
    // white slash would melt into the white note.
    out.push_back(IconGlyph("icon_music_off", Union(Subtract(Note(), Grow(Slash(), 6)), Slash())));
    out.push_back(IconGlyph("icon_motion_on", Rush()));
    out.push_back(IconGlyph("icon_motion_off", Union(Subtract(Rush(), Grow(Slash(), 6)), Slash())));
    out.push_back(IconGlyph("icon_pause", Union(RoundBox({34, 48}, {9, 30}, 5), RoundBox({62, 48}, {9, 30}, 5))));
    out.push_back(IconGlyph("icon_play", Grow(Polygon({{30, 18}, {76, 48}, {30, 78}}), 5)));
    out.push_back({"icon_home", [=] {
        Sdf roof = Grow(Polygon({{48, 14}, {84, 46}, {12, 46}}), 3);
        Sdf house = Union(roof, RoundBox({48, 60}, {26, 22}, 4));
        // The door reaches y 84, past the wall's lower edge at 82, so it is open at the bottom and
        // leaves no thin line there.
        return IconGlyph(Subtract(house, RoundBox({48, 70}, {8, 14}, 3)));
    }});
    out.push_back({"icon_restart", [=] {
        Sdf arc = Arc({48, 50}, 26, 11, -40, 250);
        // Repeats the arc's start angle in radians so that the head sits on that end, near {68,
        // 33}. Change both together.
        float a = -40 * 3.14159265f / 180.f;
        Vector2 end{48 + 26 * std::cos(a), 50 + 26 * std::sin(a)};
        Sdf head = Grow(Polygon({{end.x - 14, end.y - 8}, {end.x + 12, end.y - 10}, {end.x + 2, end.y + 14}}), 2);
        return IconGlyph(Union(arc, head));
    }});
    out.push_back(IconGlyph("icon_close", Cross({48, 48}, 22, 8)));
    out.push_back(IconGlyph("icon_check", Polyline({{20, 50}, {40, 70}, {76, 28}}, 8)));
    out.push_back({"icon_ad", [=] {
        // Rewarded video mark: a film card with a play triangle.
        Sdf card = RoundBox({48, 48}, {36, 28}, 8);
        Sdf play = Grow(Polygon({{40, 34}, {60, 48}, {40, 62}}), 2);
        return IconGlyph(Subtract(card, play));
    }});
    out.push_back({"icon_lock", [=] {
        Sdf shackle = Arc({48, 40}, 16, 9, 180, 360);
        // The legs go down from the arc's ends at 48 - 16 and 48 + 16, and run 6 px into the body,
        // whose top is at y 42. Their radius of 4.5 is half the arc's 9, to keep one thickness.
        Sdf legs = Union(Capsule({32, 40}, {32, 48}, 4.5f), Capsule({64, 40}, {64, 48}, 4.5f));
        Sdf body = RoundBox({48, 62}, {26, 20}, 6);
        Sdf hole = Union(Circle({48, 58}, 5), Capsule({48, 58}, {48, 68}, 2.5f));
        return IconGlyph(Union(Union(shackle, legs), Subtract(body, hole)));
    }});
    out.push_back({"icon_unlock", [] {
        Sdf shackle = Arc({60, 34}, 16, 9, 180, 360);
        // Only the right end, at 60 + 16 = 76, gets a leg. The left end hangs above the body, and
        // that makes the lock look open.
        Sdf leg = Capsule({76, 34}, {76, 42}, 4.5f);
        Sdf body = RoundBox({48, 62}, {26, 20}, 6);
        Sdf hole = Union(Circle({48, 58}, 5), Capsule({48, 58}, {48, 68}, 2.5f));
        return IconGlyph(Union(Union(shackle, leg), Subtract(body, hole)));
    }});
    out.push_back(IconGlyph("icon_star", Grow(Star({48, 50}, 36, 16, 5), 3)));
    out.push_back({"icon_more", [=] {
        // More games: a two-by-two grid of tiles.
        Sdf tiles = Union(Union(RoundBox({32, 32}, {13, 13}, 4), RoundBox({64, 32}, {13, 13}, 4)),
                          Union(RoundBox({32, 64}, {13, 13}, 4), RoundBox({64, 64}, {13, 13}, 4)));
        return IconGlyph(tiles);
    }});
    out.push_back({"icon_clock", [=] {
        // Time rush: a stopwatch.
        Sdf face = Subtract(Circle({48, 54}, 30), Circle({48, 54}, 22));
        Sdf crown = Union(RoundBox({48, 18}, {8, 5}, 2), RoundBox({48, 24}, {3, 4}, 1));
        Sdf hand = Union(Capsule({48, 54}, {48, 38}, 3.5f), Capsule({48, 54}, {58, 60}, 3.5f));
        return IconGlyph(Union(Union(face, crown), hand));
    }});
}

}  // namespace Corvane::Art
