#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RichText.h"
#include "platform/core/Sprite.h"

namespace Engine {

// Draws a sprite in the world, centred on its transform, scaled and rotated with it.
//
// Usage:  auto* r = obj->AddComponent<SpriteRenderer>();
//         r->sprite = gemSprite; r->color = {1, 1, 1, 0.5f}; r->sortingOrder = 2;
// Drawing order, back to front: sortingOrder ascending, then z descending (nearer the camera,
// which looks down +z, is drawn later), then creation order. With no sprite a plain rectangle is
// drawn in `color`, which keeps placeholders visible.
class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color = Color::White();
    // Size in world units at scale 1; (0, 0) takes the sprite's own worldSize.
    Vector2 size{0, 0};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // A sprite with a nine-slice border keeps its corners at their own size when `size` stretches
    // it (a frame or panel); false stretches the whole picture. Sliced drawing ignores rotation.
    bool sliced = true;
    // Scales the nine-slice border: a frame drawn far larger (or smaller) than its picture keeps
    // a rim in proportion to what it frames instead of to the picture.
    float borderScale = 1;

    // Size actually drawn at scale 1.
    Vector2 DrawSize() const;
    // World-space box of the drawn sprite (ignores rotation).
    Rect bounds() const;
};

// A text label in the world (for example a floating score), centred on its transform.
//
// Usage:  auto* t = obj->AddComponent<TextMesh>(); t->text = "+25"; t->fontSize = 0.5f;
// fontSize is the em size in world units. The colour tags of ParseColorTags are drawn.
class TextMesh : public Component {
public:
    std::string text;
    float fontSize = 0.5f;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Bold;
    bool richText = true;
    int sortingOrder = 10;
    // Soft dark edge behind the glyphs so the label reads on any background.
    bool outline = true;
};

}  // namespace Engine
