#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

// Straight (not premultiplied) RGBA pixels, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA

    Image() = default;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    static constexpr uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
    }
};

// A picture to draw: an image (shared, drawn by code at start-up), its name, and the size in
// world units it has at scale 1 (a gem sprite is one cell wide).
struct Sprite {
    std::string name;
    std::shared_ptr<const Image> image;
    Vector2 worldSize{1, 1};
    // Nine-slice border in image pixels (left, bottom, right, top); 0 = stretch the whole image.
    float border[4] = {0, 0, 0, 0};
    // Bumped when the pixels change, so a renderer can refresh its cached texture.
    uint64_t version = 1;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace Engine
