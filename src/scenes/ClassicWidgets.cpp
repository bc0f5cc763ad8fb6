/*
 * Builds interface objects in layers: Box places a rectangle, Picture and Label put graphics on or
 * inside it, and the two button builders combine these through MakeButton. Graphics from Picture
 * ignore the pointer unless MakeButton turns that back on for a button's face.
 */
#include "scenes/ClassicWidgets.h"

#include "content/ArtKit.h"

namespace Corvane::ClassicWidgets {

using namespace Engine;

GameObject* Box(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* o = GameObject::Create(name, parent ? &parent->transform : nullptr);
    // The centre pivot makes position mean the middle of the box, whatever anchor is used.
    o->AddComponent<RectTransform>()->Place(anchor, position, size)->pivot = {0.5f, 0.5f};
    return o;
}

UI::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                TextAnchor alignment, bool bold) {
    auto* o = GameObject::Create(name, &parent->transform);
    // Unlike Box, this has no position or size of its own, so the parent's rectangle decides where
    // the text is aligned.
    o->AddComponent<RectTransform>()->Stretch();
    auto* t = o->AddComponent<UI::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->wrap = false;
    t->shadow = true;
    return t;
}

UI::Image* Picture(GameObject* object, const std::string& sprite, bool sliced) {
    auto* image = object->AddComponent<UI::Image>();
    image->sprite = ArtKit::Get(sprite);
    image->type = sliced ? UI::Image::Type::Sliced : UI::Image::Type::Simple;
    // Keeps decoration, such as the icon above a round button's face, from taking the tap meant
    // for what lies under it.
    image->raycastTarget = false;
    return image;
}

namespace {
UI::Button* MakeButton(GameObject* o, const std::string& sprite, bool sliced) {
    auto* face = Picture(o, sprite, sliced);
    // The face must receive the pointer for the button to be pressed, so this undoes Picture's
    // default.
    face->raycastTarget = true;
    auto* button = o->AddComponent<UI::Button>();
    button->targetGraphic = face;
    return button;
}
}  // namespace

UI::Button* WideButton(GameObject* parent, const std::string& name, const std::string& caption, const std::string& colour,
                       Vector2 anchor, Vector2 position, Vector2 size) {
    auto* o = Box(parent, name, anchor, position, size);
    auto* button = MakeButton(o, "button_" + colour, true);
    // The caption scales with the button's height: a height of 50 gives font size 21.
    auto* label = Label(o, name + "Label", caption, size.y * 0.42f, Color::White());
    label->GetComponent<RectTransform>()->Stretch(0, 4, 0, 0);
    return button;
}

UI::Button* RoundButton(GameObject* parent, const std::string& name, const std::string& icon, const std::string& colour,
                        Vector2 anchor, Vector2 position, float diameter) {
    auto* o = Box(parent, name, anchor, position, {diameter, diameter});
    auto* button = MakeButton(o, "button_round_" + colour, false);
    auto* glyph = Box(o, name + "Icon", {0.5f, 0.5f}, {0, 2}, {diameter * 0.5f, diameter * 0.5f});
    Picture(glyph, icon);
    return button;
}

}  // namespace Corvane::ClassicWidgets
