#pragma once
// Internal to the art kit: the picture generators and what they hand back.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/Raster.h"

namespace Corvane::Art {

// One finished picture before it becomes an Engine::Sprite.
struct Piece {
    Engine::Image image;
    Vector2 worldSize{1, 1};
    std::array<float, 4> border{0, 0, 0, 0};  // left, bottom, right, top (pixels)
};

// A named picture, drawn when first asked for.
struct Recipe {
    std::string name;
    std::function<Piece()> draw;
};

// The game's shared palette.
namespace Palette {
inline constexpr unsigned kBackgroundTop = 0x2A1F4F;
inline constexpr unsigned kBackgroundBottom = 0x120E26;
inline constexpr unsigned kPanel = 0x3A2D6B;
inline constexpr unsigned kPanelDark = 0x241B47;
inline constexpr unsigned kOutline = 0x1A1233;
inline constexpr unsigned kGold = 0xFFC93C;
inline constexpr unsigned kGoldDark = 0xE07B12;
}  // namespace Palette

// Gem colours, in ArtKit::kGemKinds order.
Color GemColour(int kind);
// The outline of gem kind `kind` at its usual place in a `size` x `size` picture.
Sdf GemShape(int kind, float size);

// The glossy body every gem shares: shadow, rim, gradient, bottom glow, highlight and sparkle.
void PaintGlossy(Canvas& c, const Sdf& shape, Color base, bool sparkle = true);
// Dark outline, then a gradient fill; used for icons and lettering.
void PaintOutlined(Canvas& c, const Sdf& shape, const Paint& fill, float outline, Color outlineColour);
// A soft drop shadow under a shape.
void PaintShadow(Canvas& c, const Sdf& shape, Vector2 offset, float softness, float alpha);

// Small reusable drawings in a picture of `size` px around `centre`.
Sdf BoltShape(Vector2 centre, float size);
Sdf SnowflakeShape(Vector2 centre, float size, float stroke);
Sdf BombShape(Vector2 centre, float size);  // body only; the fuse is painted by PaintBomb
void PaintBomb(Canvas& c, Vector2 centre, float size);
void PaintHammer(Canvas& c, Vector2 centre, float size);
void PaintPalette(Canvas& c, Vector2 centre, float size);
void PaintSwapArrows(Canvas& c, Vector2 centre, float size, Color colour);

void AddGems(std::vector<Recipe>& out);
void AddInterface(std::vector<Recipe>& out);
void AddIcons(std::vector<Recipe>& out);
void AddLettering(std::vector<Recipe>& out);
void AddBoardAndEffects(std::vector<Recipe>& out);

}  // namespace Corvane::Art
