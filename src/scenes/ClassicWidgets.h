#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace Corvane::ClassicWidgets {

// Small builders for the classic HUD and dialogs, all in canvas units (375 x 812, y up).

// An object under `parent` with a rectangle anchored at `anchor` (pivot at its centre).
Engine::GameObject* Box(Engine::GameObject* parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 position,
                        Engine::Vector2 size);
// A label filling `parent`'s box.
Engine::UI::Text* Label(Engine::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                        Engine::Color color, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter, bool bold = true);
// An image of an art-kit sprite filling `object`'s box.
Engine::UI::Image* Picture(Engine::GameObject* object, const std::string& sprite, bool sliced = false);
// A wide kit button with a caption; `colour` is one of the kit's button colours.
Engine::UI::Button* WideButton(Engine::GameObject* parent, const std::string& name, const std::string& caption,
                               const std::string& colour, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);
// A round kit button with a white icon.
Engine::UI::Button* RoundButton(Engine::GameObject* parent, const std::string& name, const std::string& icon,
                                const std::string& colour, Engine::Vector2 anchor, Engine::Vector2 position, float diameter);

}  // namespace Corvane::ClassicWidgets
