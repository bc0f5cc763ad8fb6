/*
 * Registers the stretchable and fixed pictures of the interface: buttons, panels, badge, rings,
 * progress bar and a plain white square. Each recipe paints its layers back to front on its own
 * canvas and hands it to InterfacePiece, which sets the size in canvas units and the nine-slice
 * border. Shading strips come from one trick used throughout: a shape minus a shifted copy of
 * itself leaves a band along one edge. Borders are in pixels and have to enclose the rounded
 * corners, so shape and border belong together.
 */
#include "content/ArtDraw.h"
#include "content/ArtKit.h"

namespace Corvane::Art {
namespace {

// Interface pictures are drawn at 2 px per canvas unit.
constexpr float kInterfacePxPerUnit = 2.f;

// Border order is left, bottom, right, top. The default of zeros marks a picture with no
// nine-slice border.
Piece InterfacePiece(const Canvas& c, std::array<float, 4> border = {0, 0, 0, 0}) {
    return Piece{c.Finish(), {c.width() / kInterfacePxPerUnit, c.height() / kInterfacePxPerUnit}, border};
}
Piece InterfacePiece(const Canvas& c, float border) { return InterfacePiece(c, {border, border, border, border}); }

Color ButtonColour(int i) {
    // Sized by the name list and in the same order. A name added there without a colour here would
    // get 0, which is black.
    constexpr unsigned hex[ArtKit::kButtonColours.size()] = {0x3BC46A, 0x3A8DFF, 0xFF8A2A, 0x9A5CFF, 0x8A86A6, 0x17B3A8};
    return Color::Hex(hex[i]);
}

// A chunky button: a darker lip below the face; pressed, the face sits down on the lip.
void PaintButton(Canvas& c, const Sdf& face, Color base, bool pressed, float lip) {
    float h = static_cast<float>(c.height());
    // Offset past the lip, so that the shadow still shows 3 px below it.
    PaintShadow(c, face, {0, lip + 3}, 7, 0.4f);
    c.Fill(Move(face, {0, lip}), Darken(base, 0.45f));
    // A lip of 10 puts the pressed face 7 px lower and leaves 3 px of lip in view. Lip and shadow
    // stay put, so switching between the two pictures moves only the face.
    Sdf top = pressed ? Move(face, {0, lip * 0.7f}) : face;
    float shift = pressed ? lip * 0.7f : 0;
    Color faceTop = pressed ? Lighten(base, 0.12f) : Lighten(base, 0.3f);
    Color faceBottom = pressed ? Darken(base, 0.15f) : base;
    c.Fill(top, Darken(base, 0.3f));
    Sdf inner = Grow(top, -3);
    // The gradient moves down with the face; otherwise the pressed face would show a different
    // part of it.
    c.Fill(inner, Linear({0, 0.15f * h + shift}, faceTop, {0, 0.8f * h + shift}, faceBottom));
    // Overlapping the face with a copy moved up keeps the gloss off its lower part, about 28 px on
    // a 128 px high canvas.
    Sdf gloss = Intersect(Grow(top, -7), Move(Grow(top, -7), {0, -0.22f * h}));
    c.Fill(Intersect(gloss, Grow(top, -7)), Color{1, 1, 1, pressed ? 0.12f : 0.22f}, 2);
}

}  // namespace

void AddInterface(std::vector<Recipe>& out) {
    for (int i = 0; i < static_cast<int>(ArtKit::kButtonColours.size()); ++i) {
        std::string colour = ArtKit::kButtonColours[static_cast<size_t>(i)];
        // Both states of a colour share one name apart from the suffix, so the pressed picture can
        // be found from the normal one's name.
        for (bool pressed : {false, true}) {
            std::string suffix = pressed ? "_pressed" : "";
            out.push_back({"button_" + colour + suffix, [=] {
                // Wide nine-slice button: 160 x 128 px; corners 40 px.
                Canvas c(160, 128);
                PaintButton(c, RoundBox({80, 58}, {72, 48}, 34), ButtonColour(i), pressed, 10);
                // The bottom border is deeper than the top one because the lip and the shadow lie
                // below the face.
                return InterfacePiece(c, {48, 52, 48, 44});
            }});
            out.push_back({"button_round_" + colour + suffix, [=] {
                Canvas c(128, 128);
                // A circle would be distorted by stretching, so the round button has no border.
                PaintButton(c, Circle({64, 58}, 52), ButtonColour(i), pressed, 9);
                return InterfacePiece(c);
            }});
        }
    }
    out.push_back({"panel", [=] {
        // Dialog background: a deep violet card with a light rim and a soft inner glow at the top.
        Canvas c(192, 192);
        Sdf card = RoundBox({96, 94}, {84, 84}, 40);
        PaintShadow(c, card, {0, 6}, 10, 0.5f);
        c.Fill(card, Color::Hex(0x8C78E8));
        Sdf inner = Grow(card, -5);
        c.Fill(inner, Linear({0, 10}, Color::Hex(0x4A3A8C), {0, 182}, Color::Hex(Palette::kPanelDark)));
        // The copy moved 4 px down leaves a light strip along the top edge only.
        c.Fill(Subtract(Grow(inner, -2), Move(Grow(inner, -2), {0, 4})), Color{1, 1, 1, 0.16f}, 2);
        return InterfacePiece(c, 60);
    }});
    out.push_back({"panel_inset", [=] {
        // A recessed field inside a panel or the HUD (score boxes, the board well).
        Canvas c(96, 96);
        Sdf box = RoundBox({48, 48}, {44, 44}, 22);
        c.Fill(box, Color{0.03f, 0.01f, 0.1f, 0.55f});
        // A dark strip under the top edge and, next, a light one along the bottom: the reverse of
        // a raised button, so the box looks sunken.
        c.Fill(Subtract(box, Move(box, {0, 4})), Color{0, 0, 0, 0.35f}, 2);
        c.Fill(Subtract(box, Move(box, {0, -3})), Color{1, 1, 1, 0.12f}, 2);
        return InterfacePiece(c, 30);
    }});
    out.push_back({"panel_header", [=] {
        // A title ribbon for dialogs: a gold band with folded ends.
        Canvas c(256, 96);
        Sdf band = RoundBox({128, 44}, {104, 30}, 10);
        // The tails run under the band, which starts at x 24 while the left tail ends at 50. They
        // are therefore painted first, and the band's outline then separates the two.
        Sdf tailL = Polygon({{8, 30}, {50, 30}, {50, 78}, {8, 78}, {26, 54}});
        Sdf tailR = Polygon({{248, 30}, {206, 30}, {206, 78}, {248, 78}, {230, 54}});
        Sdf tails = Union(tailL, tailR);
        // One shadow for the joined shape; two separate ones would darken where band and tails
        // overlap.
        PaintShadow(c, Union(band, tails), {0, 5}, 8, 0.4f);
        c.Fill(Grow(tails, 3), Color::Hex(Palette::kOutline));
        c.Fill(tails, Color::Hex(0xC2551A));
        c.Fill(Grow(band, 3), Color::Hex(Palette::kOutline));
        c.Fill(band, Linear({0, 14}, Color::Hex(0xFFE27A), {0, 74}, Color::Hex(Palette::kGoldDark)));
        c.Fill(Intersect(Grow(band, -4), RoundBox({128, 26}, {98, 10}, 8)), Color{1, 1, 1, 0.3f}, 2);
        // Side borders of 60 px hold the whole of each tail, so stretching lengthens only the
        // middle of the band.
        return InterfacePiece(c, {60, 20, 60, 20});
    }});
    out.push_back({"panel_toast", [=] {
        // Toast background: a dark capsule.
        Canvas c(128, 64);
        // The corner radius equals the half height of 26, which makes the ends full half circles.
        Sdf pill = RoundBox({64, 30}, {60, 26}, 26);
        PaintShadow(c, pill, {0, 3}, 6, 0.4f);
        c.Fill(pill, Color{0.07f, 0.04f, 0.16f, 0.92f});
        c.Fill(Subtract(pill, Grow(pill, -2)), Color{1, 1, 1, 0.25f});
        return InterfacePiece(c, {30, 30, 30, 30});
    }});
    out.push_back({"badge", [=] {
        // Count badge of a prop button.
        Canvas c(64, 64);
        Sdf dot = Circle({32, 31}, 26);
        PaintShadow(c, dot, {0, 2}, 4, 0.4f);
        c.Fill(dot, Color::Hex(0xFFFFFF));
        c.Fill(Grow(dot, -4), Linear({0, 8}, Color::Hex(0xFF6A7A), {0, 56}, Color::Hex(0xD8243C)));
        c.Fill(Intersect(Grow(dot, -7), Ellipse({30, 20}, {16, 8})), Color{1, 1, 1, 0.35f}, 2);
        return InterfacePiece(c);
    }});
    out.push_back({"highlight_ring", [=] {
        // Highlight ring around a selected prop button.
        Canvas c(160, 160);
        Sdf ring = Subtract(Circle({80, 80}, 64), Circle({80, 80}, 53));
        // Growing the ring widens it both ways, so the glow also spreads into the hole, from
        // radius 53 to 47.
        c.Fill(Grow(ring, 6), Color{1.0f, 0.9f, 0.4f, 0.45f}, 10);
        c.Fill(ring, Linear({0, 6}, Color::Hex(0xFFF3B0), {0, 154}, Color::Hex(0xFFB020)));
        return InterfacePiece(c);
    }});
    out.push_back({"focus_ring", [] {
        // Keyboard focus and cell cursor: a bright rounded outline, nine-slice to any box.
        Canvas c(96, 96);
        Sdf box = RoundBox({48, 48}, {40, 40}, 16);
        // The middle stays transparent, so whatever the ring surrounds remains visible.
        Sdf ring = Subtract(box, Grow(box, -6));
        c.Fill(Grow(ring, 5), Color{1.0f, 1.0f, 1.0f, 0.35f}, 8);
        c.Fill(ring, Linear({0, 8}, Color::Hex(0xFFFFFF), {0, 88}, Color::Hex(0x7FE0FF)));
        return InterfacePiece(c, 34);
    }});
    // Progress bar frame and fill, nine-slice along their length.
    out.push_back({"progress_frame", [] {
        Canvas frame(256, 48);
        Sdf track = RoundBox({128, 24}, {124, 20}, 20);
        frame.Fill(track, Color::Hex(Palette::kOutline));
        // Shrinking the track by 4 leaves a groove with half sizes 120 by 16, the same as the bar
        // in progress_fill. Resize both together, or the fill will no longer sit exactly in the
        // frame.
        frame.Fill(Grow(track, -4), Color::Hex(0x150F2E));
        frame.Fill(Subtract(Grow(track, -4), Move(Grow(track, -4), {0, 4})), Color{0, 0, 0, 0.5f}, 2);
        return InterfacePiece(frame, {24, 20, 24, 20});
    }});
    out.push_back({"progress_fill", [] {
        Canvas fill(256, 48);
        Sdf bar = RoundBox({128, 24}, {120, 16}, 16);
        fill.Fill(bar, Linear({0, 8}, Color::Hex(0xFFE46A), {0, 40}, Color::Hex(0xFF8A1E)));
        fill.Fill(Intersect(Grow(bar, -3), RoundBox({128, 16}, {114, 5}, 5)), Color{1, 1, 1, 0.45f}, 2);
        return InterfacePiece(fill, 20);
    }});
    out.push_back({"white", [=] {
        Canvas c(8, 8);
        // A constant distance of -10 counts as well inside the shape everywhere, so the fill
        // reaches each pixel with no softened edge.
        c.Fill([](Vector2) { return -10.f; }, Color::White());
        return InterfacePiece(c);
    }});
}

}  // namespace Corvane::Art
