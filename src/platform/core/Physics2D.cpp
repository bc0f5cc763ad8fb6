/*
 * Enabled boxes keep raw pointers to themselves in one shared list, and a query tests them in turn
 * against the probe. Bounds are computed anew for each query, so a moved or scaled object needs no
 * update call. The list does not own the boxes, so they leave it on disable and on destroy.
 */
#include "platform/core/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::vector<BoxCollider2D*>& Registry() {
    static std::vector<BoxCollider2D*> boxes;
    return boxes;
}
void Unregister(BoxCollider2D* box) { std::erase(Registry(), box); }
}  // namespace

Rect BoxCollider2D::WorldBounds() const {
    Vector3 centre = transform().TransformPoint(Vector3(offset));
    Vector3 scale = transform().lossyScale();
    // fabs keeps a mirrored object's box positive: scale -2 on a width of 1 gives 2, where -2
    // would break the overlap test.
    float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

void BoxCollider2D::OnEnable() {
    auto& boxes = Registry();
    if (std::find(boxes.begin(), boxes.end(), this) == boxes.end()) boxes.push_back(this);
}
void BoxCollider2D::OnDisable() { Unregister(this); }
void BoxCollider2D::OnDestroy() { Unregister(this); }

std::vector<BoxCollider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size) {
    Rect probe{point.x - size.x / 2, point.y - size.y / 2, size.x, size.y};
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* box : Registry())
        if (box->isActiveAndEnabled() && box->WorldBounds().Overlaps(probe)) hits.push_back(box);
    return hits;
}

size_t Physics2D::RegisteredCount() { return Registry().size(); }

}  // namespace Engine
