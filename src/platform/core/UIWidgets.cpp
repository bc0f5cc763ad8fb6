/*
 * Builds interface objects in two steps: Element or Filler creates an object with its rectangle,
 * then AddText, Panel or AddButton attaches a component and returns it for further setup.
 */
#include "platform/core/UIWidgets.h"

namespace Engine::UI {

GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* o = GameObject::Create(name, parent ? &parent->transform : nullptr);
    // With anchor {1, 1} and position {-10, -10}, the element's top-right corner sits 10 units
    // inside the parent's.
    o->AddComponent<RectTransform>()->Place(anchor, position, size);
    return o;
}

GameObject* Filler(GameObject* parent, const std::string& name) {
    auto* o = GameObject::Create(name, parent ? &parent->transform : nullptr);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

Text* AddText(GameObject* object, const std::string& text, const TextStyle& style) {
    auto* t = object->AddComponent<Text>();
    t->text = text;
    t->fontSize = style.fontSize;
    t->color = style.color;
    t->alignment = style.alignment;
    t->fontStyle = style.bold ? FontStyle::Bold : FontStyle::Normal;
    t->wrap = style.wrap;
    t->shadow = style.shadow;
    return t;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, const TextStyle& style) {
    // The text gets its own child object, and Text is no raycast target by default, so the pointer
    // reaches the parent's graphic.
    return AddText(Filler(parent, name), text, style);
}

Image* Panel(GameObject* object, Color color, SpriteRef sprite, bool sliced) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    return image;
}

Button* AddButton(GameObject* object, Graphic* face, std::function<void()> onClick) {
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    // An empty std::function would throw when called, so it is never subscribed.
    if (onClick) button->AddListener(std::move(onClick));
    return button;
}

}  // namespace Engine::UI
