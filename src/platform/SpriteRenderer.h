#pragma once
// Draws a sprite centred on its object: `size` world units at scale 1, tinted by `color`.
//   auto* r = obj->AddComponent<Engine::SpriteRenderer>(); r->sprite = s; r->color = c;
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace Engine {

class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color = Color::White();
    Vector2 size{0, 0};  // (0, 0): the sprite's own world size
    int sortingOrder = 0;  // higher draws on top
};

}  // namespace Engine
