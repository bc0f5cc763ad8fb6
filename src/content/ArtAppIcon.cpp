#include <algorithm>
#include <cmath>

#include "content/ArtDraw.h"
#include "content/ArtKit.h"

namespace Corvane {

namespace {
using namespace Art;

// A paint that lays `image` (straight alpha) with its top-left at `origin`, one pixel per pixel.
Paint Picture(const Engine::Image& image, Vector2 origin) {
    return [&image, origin](Vector2 p) {
        int x = static_cast<int>(std::floor(p.x - origin.x)), y = static_cast<int>(std::floor(p.y - origin.y));
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Color{0, 0, 0, 0};
        uint32_t v = image.At(x, y);
        return Color{((v >> 24) & 0xFF) / 255.f, ((v >> 16) & 0xFF) / 255.f, ((v >> 8) & 0xFF) / 255.f, (v & 0xFF) / 255.f};
    };
}

// A gem of kind `kind`, `px` pixels wide, painted as the board paints it.
Engine::Image Gem(int kind, int px) {
    Canvas c(px, px);
    PaintGlossy(c, GemShape(kind, static_cast<float>(px)), GemColour(kind), px >= 48);
    return c.Finish();
}
}  // namespace

Engine::Image ArtKit::AppIcon(int size, bool fullBleed) {
    float s = static_cast<float>(size);
    Canvas c(size, size);
    // The backdrop: the scene's violet, a rounded tile unless the platform cuts its own shape.
    Sdf tile = fullBleed ? RoundBox({s / 2, s / 2}, {s, s}, 0) : RoundBox({s / 2, s / 2}, {s * 0.47f, s * 0.47f}, s * 0.2f);
    c.Fill(tile, Linear({0, 0}, Lighten(Color::Hex(Palette::kBackgroundTop), 0.12f), {0, s},
                        Color::Hex(Palette::kBackgroundBottom)));
    c.Fill(Intersect(tile, Circle({s / 2, s * 0.42f}, s * 0.42f)), Color{1, 1, 1, 0.06f}, s * 0.08f);
    // Small icons show one gem; larger ones a group of three red hearts waiting to be popped
    // beside a star. Full-bleed icons keep it inside the middle 80 %, which every mask leaves.
    float area = fullBleed ? 0.62f : 0.74f;
    const int kRed = 0, kYellow = 2;
    if (size < 64) {
        int px = static_cast<int>(std::lround(s * area));
        Engine::Image gem = Gem(kRed, px);
        Vector2 at{std::floor((s - px) / 2), std::floor((s - px) / 2)};
        c.Fill(RoundBox({s / 2, s / 2}, {s, s}, 0), Picture(gem, at));
    } else {
        int px = static_cast<int>(std::lround(s * area / 2));
        float left = std::floor((s - 2 * px) / 2);
        const int kinds[2][2] = {{kRed, kYellow}, {kRed, kRed}};
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                Engine::Image gem = Gem(kinds[row][column], px);
                c.Fill(RoundBox({s / 2, s / 2}, {s, s}, 0), Picture(gem, {left + column * px, left + row * px}));
            }
        }
    }
    return c.Finish();
}

}  // namespace Corvane
