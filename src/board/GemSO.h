#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Sprite.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Corvane {

// A template object: builds a fresh object under `parent` each time it is cloned.
using ObjectTemplate = std::function<Engine::GameObject*(Engine::Transform* parent)>;

// A gem kind, loaded from assets/gems.json. Kinds are compared by address, never by fields.
struct GemSO {
    std::string name;        // asset name; the reorder prop sorts by it
    std::string gemName;     // label only
    bool isProps = false;    // carries a prop action instead of a colour
    std::string spriteName;  // art-kit name of the picture
    Engine::SpriteRef sprite;
    Engine::Color explotionColor;
    // Cloned for gems inserted on a running board; empty means the visual layer's default.
    std::shared_ptr<const ObjectTemplate> visualTemplate;
};

}  // namespace Corvane
