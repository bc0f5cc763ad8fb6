#include <cmath>

#include "content/ArtDraw.h"

namespace Corvane::Art {
namespace {

Piece Board(const Canvas& c, float border = 0) {
    return Piece{c.Finish(), {c.width() / 128.f, c.height() / 128.f}, {border, border, border, border}};
}

Sdf Everywhere() {
    return [](Vector2) { return -1e6f; };
}

}  // namespace

void AddBoardAndEffects(std::vector<Recipe>& out) {
    out.push_back({"block_cell", [=] {
        // Block cell, drawn in light greys so a piece colour tints it: bevelled, glossy.
        Canvas c(128, 128);
        Sdf cell = RoundBox({64, 64}, {60, 60}, 18);
        c.Fill(cell, Color::Hex(0x8C8C96));
        Sdf face = Grow(cell, -7);
        c.Fill(Subtract(cell, Move(cell, {-6, -6})), Color::Hex(0x6E6E78), 2);
        c.Fill(Subtract(cell, Move(cell, {6, 6})), Color::Hex(0xFFFFFF), 2);
        c.Fill(face, Linear({0, 10}, Color::Hex(0xFFFFFF), {0, 118}, Color::Hex(0xCFCFD8)));
        c.Fill(Intersect(Grow(face, -4), RoundBox({56, 34}, {38, 14}, 12)), Color{1, 1, 1, 0.8f}, 2);
        return Board(c);
    }});
    out.push_back({"block_cell_empty", [=] {
        // Empty board cell: a dark, slightly sunken slot.
        Canvas c(128, 128);
        Sdf cell = RoundBox({64, 64}, {58, 58}, 18);
        c.Fill(cell, Color::Hex(0x231B44));
        c.Fill(Subtract(cell, Move(cell, {0, 6})), Color{0, 0, 0, 0.45f}, 3);
        c.Fill(Subtract(cell, Move(cell, {0, -4})), Color{1, 1, 1, 0.08f}, 2);
        return Board(c);
    }});
    out.push_back({"board_tile", [=] {
        // The gem board's backdrop tile.
        Canvas c(128, 128);
        Sdf cell = RoundBox({64, 64}, {60, 60}, 20);
        c.Fill(cell, Color{0.16f, 0.11f, 0.32f, 0.85f});
        c.Fill(Subtract(cell, Move(cell, {0, 5})), Color{0, 0, 0, 0.3f}, 3);
        return Board(c);
    }});
    out.push_back({"board_frame", [=] {
        // Board frame for both boards: a rounded rim around a dark well. Nine-slice, and with
        // little margin and modest corners so it also works simply stretched behind a grid.
        Canvas c(192, 192);
        Sdf outer = RoundBox({96, 94}, {88, 86}, 26);
        Sdf inner = RoundBox({96, 94}, {77, 75}, 17);
        PaintShadow(c, outer, {0, 3}, 5, 0.5f);
        c.Fill(outer, Color::Hex(0x6A56C8));
        c.Fill(Grow(outer, -3), Linear({0, 6}, Color::Hex(0x4E3F9C), {0, 186}, Color::Hex(0x2E2466)));
        c.Fill(Subtract(Grow(outer, -3), Move(Grow(outer, -3), {0, 4})), Color{1, 1, 1, 0.18f}, 2);
        c.Fill(Grow(inner, 3), Color::Hex(Palette::kOutline));
        c.Fill(inner, Color::Hex(0x17112F));
        return Board(c, 40);
    }});
    out.push_back({"block_line", [=] {
        // Line-clear bar: bright white core fading to its ends; tinted with the piece colour.
        Canvas c(512, 64);
        Paint core = [](Vector2 p) {
            float t = std::fabs(p.x - 256) / 256;
            return Color{1, 1, 1, 1 - t * t};
        };
        c.Fill(RoundBox({256, 32}, {254, 22}, 22), core, 6);
        c.Fill(RoundBox({256, 32}, {240, 8}, 8), Color{1, 1, 1, 1}, 3);
        return Board(c);
    }});
    out.push_back({"block_glow", [=] {
        Canvas c(512, 128);
        c.Fill(RoundBox({256, 64}, {210, 28}, 28), Color{1, 1, 1, 0.85f}, 36);
        return Board(c);
    }});
    out.push_back({"line_warning", [=] {
        // Overflow warning line of the rising board.
        Canvas c(256, 24);
        c.Fill(RoundBox({128, 12}, {120, 6}, 6), Color{1.0f, 0.2f, 0.25f, 0.5f}, 6);
        Sdf dashes = [](Vector2 p) {
            float cell = std::fmod(p.x, 32.f);
            float dx = std::fabs(cell - 16) - 10;
            float dy = std::fabs(p.y - 12) - 3;
            return std::max(dx, dy);
        };
        c.Fill(dashes, Color::Hex(0xFF4A5A));
        return Board(c);
    }});
    out.push_back({"frozen_mask", [=] {
        // Frost over the growth row while frozen time holds it.
        Canvas c(256, 128);
        Sdf slab = RoundBox({128, 64}, {124, 60}, 20);
        c.Fill(slab, Linear({0, 0}, Color{0.85f, 0.97f, 1.0f, 0.75f}, {0, 128}, Color{0.45f, 0.8f, 1.0f, 0.55f}));
        c.Fill(Subtract(slab, Grow(slab, -4)), Color{1, 1, 1, 0.9f});
        for (int i = 0; i < 5; ++i)
            c.Fill(SnowflakeShape({28.f + i * 50.f, 40.f + (i % 2) * 48.f}, 34, 4), Color{1, 1, 1, 0.8f});
        return Board(c, 24);
    }});
    out.push_back({"explosion", [=] {
        // Bomb blast.
        Canvas c(256, 256);
        c.Fill(Circle({128, 128}, 110), Color{1.0f, 0.55f, 0.1f, 0.45f}, 40);
        c.Fill(Star({128, 128}, 118, 62, 12, 8), Color::Hex(0xFF6A1E), 2);
        c.Fill(Star({128, 128}, 90, 46, 12), Color::Hex(0xFFB02A), 2);
        c.Fill(Circle({128, 128}, 44), Color::Hex(0xFFF2B0), 12);
        return Board(c);
    }});
    out.push_back({"hammer", [=] {
        Canvas c(256, 256);
        PaintHammer(c, {128, 128}, 236);
        return Board(c);
    }});
    out.push_back({"ice_burst", [=] {
        // Burst of ice shown where a frozen gem goes.
        Canvas c(256, 256);
        c.Fill(Circle({128, 128}, 100), Color{0.6f, 0.9f, 1.0f, 0.5f}, 40);
        c.Fill(Star({128, 128}, 112, 40, 6), Color{0.85f, 0.97f, 1.0f, 0.9f}, 2);
        c.Fill(SnowflakeShape({128, 128}, 120, 12), Color::Hex(0xFFFFFF));
        return Board(c);
    }});
    out.push_back({"particle_dot", [=] {
        Canvas c(64, 64);
        c.Fill(Circle({32, 32}, 26), Radial({32, 32}, 30, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}), 8);
        return Board(c);
    }});
    out.push_back({"particle_star", [=] {
        Canvas c(64, 64);
        c.Fill(Circle({32, 32}, 12), Color{1, 1, 1, 0.5f}, 12);
        c.Fill(Star({32, 32}, 30, 6, 4), Color::White(), 1.5f);
        return Board(c);
    }});
    out.push_back({"particle_snow", [=] {
        Canvas c(64, 64);
        c.Fill(SnowflakeShape({32, 32}, 54, 6), Color::White());
        return Board(c);
    }});
    out.push_back({"background", [=] {
        // Scene background: deep violet to near black. It is stretched to the whole screen, so
        // any small detail drawn here would show up as a smudge.
        Canvas c(128, 256);
        c.Fill(Everywhere(), Linear({0, 0}, Color::Hex(Palette::kBackgroundTop), {0, 256},
                                    Color::Hex(Palette::kBackgroundBottom)));
        return Board(c);
    }});
}

}  // namespace Corvane::Art
