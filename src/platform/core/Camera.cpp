/*
 * Converts between screen pixels and world units for an orthographic view, and keeps enabled
 * cameras in the order they were enabled, the last being main. One scale, taken from the screen's
 * height, serves both axes.
 */
#include "platform/core/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Screen.h"

namespace Engine {

int Screen::width = 375;
int Screen::height = 812;

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() { return Enabled().empty() ? nullptr : Enabled().back(); }

void Camera::OnEnable() {
    // Erasing first avoids a duplicate entry and moves a camera enabled again to the end.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}
void Camera::OnDisable() { std::erase(Enabled(), this); }

// Size 5 at height 812 gives 10 / 812, about 0.0123 units; max avoids division by a zero height.
float Camera::UnitsPerPixel() const { return 2 * orthographicSize / static_cast<float>(std::max(1, Screen::height)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float k = UnitsPerPixel();
    Vector3 c = transform().position();
    return {c.x + (screen.x - Screen::width * 0.5f) * k, c.y + (screen.y - Screen::height * 0.5f) * k, c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float k = UnitsPerPixel();
    Vector3 c = transform().position();
    return {(world.x - c.x) / k + Screen::width * 0.5f, (world.y - c.y) / k + Screen::height * 0.5f, world.z - c.z};
}

Rect Camera::ViewRect() const {
    float k = UnitsPerPixel();
    Vector3 c = transform().position();
    float w = Screen::width * k, h = Screen::height * k;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace Engine
