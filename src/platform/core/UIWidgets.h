#pragma once
// The primitives every interface builder uses (scenes, the sample ad): placed elements, labels,
// plain or sprite panels and buttons. scenes/Widgets adds the game's art-kit looks on top.
#include <functional>
#include <string>

#include "platform/core/UI.h"

namespace Engine::UI {

// The look of a label's text.
struct TextStyle {
    float fontSize = 24;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool shadow = false;
    bool wrap = true;
};

// An object under `parent` (none: a root) with a rectangle anchored at `anchor`, pivot there too.
GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size);
// An object under `parent` filling its box.
GameObject* Filler(GameObject* parent, const std::string& name);
// Adds a text in `style` to `object`.
Text* AddText(GameObject* object, const std::string& text, const TextStyle& style);
// A label object filling `parent`'s box.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, const TextStyle& style);
// Adds an image to `object`: a plain box in `color`, or `sprite` tinted by it.
Image* Panel(GameObject* object, Color color, SpriteRef sprite = {}, bool sliced = false);
// Adds a button to `object` drawn by `face`; `onClick` (if any) lives as long as the button.
Button* AddButton(GameObject* object, Graphic* face, std::function<void()> onClick = {});

}  // namespace Engine::UI
