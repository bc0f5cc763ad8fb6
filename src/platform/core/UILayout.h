#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine {

class Canvas;

// Maps an element's own coordinates to canvas coordinates: canvas = origin + scale * local.
// `local` is the element's box in its own frame. Shared by layout, drawing and raycasts.
struct UIFrame {
    Vector2 origin{0, 0};
    Vector2 scale{1, 1};
    Rect local;

    UIFrame Child(const GameObject& child) const;
    Rect CanvasRect() const;
    static UIFrame ForCanvas(const Canvas* canvas);
    static UIFrame Of(const GameObject& object);
};

}  // namespace Engine
