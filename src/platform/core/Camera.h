#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine {

// Orthographic 2D camera looking down +z; its transform's x, y is the centre of the view.
//
// Usage:  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
//         cam->orthographicSize = 6;   // half the visible height in world units
//         Vector3 world = Camera::main()->ScreenToWorldPoint(Input::mousePosition());
// Screen points are pixels with the origin at the bottom-left (Input's convention).
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x141726);

    // The camera the game draws with: the most recently enabled active camera, or null.
    static Camera* main();

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // World units per screen pixel.
    float UnitsPerPixel() const;
    // The visible world rectangle.
    Rect ViewRect() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
