#pragma once
// Axis-aligned 2D hit boxes and the overlap query over them.
//   auto* box = obj->AddComponent<Engine::BoxCollider2D>(); box->size = {1, 1};
//   for (auto* hit : Engine::Physics2D::OverlapBoxAll(point, {0.3f, 0.3f})) ...
// Boxes take part while their component is enabled on an active object. Rotation is ignored.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine {

// A rectangular hit area in the object's local units, centred on `offset`.
class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset{0, 0};

    // The box in world units (position and scale of the object applied).
    Rect WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Overlap queries over the enabled boxes.
class Physics2D {
public:
    // Every box overlapping the axis-aligned box of `size` centred on `point`, in the order the
    // boxes were enabled (oldest first). Touching edges count as overlapping.
    static std::vector<BoxCollider2D*> OverlapBoxAll(Vector2 point, Vector2 size);
    static size_t RegisteredCount();
};

}  // namespace Engine
