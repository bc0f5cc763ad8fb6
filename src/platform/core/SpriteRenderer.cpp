/*
 * Works out a sprite's drawn size and its world box, centred on the transform.
 */
#include "platform/core/SpriteRenderer.h"

namespace Engine {

Vector2 SpriteRenderer::DrawSize() const {
    if (size.x != 0 || size.y != 0) return size;
    return sprite ? sprite->worldSize : Vector2{1, 1};
}

Rect SpriteRenderer::bounds() const {
    Vector2 s = DrawSize();
    Vector3 scale = transform().lossyScale();
    Vector3 p = transform().position();
    // Absolute values keep a mirrored object's box from having negative sides.
    float w = s.x * std::abs(scale.x), h = s.y * std::abs(scale.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace Engine
