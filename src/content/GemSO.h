#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Prefab.h"
#include "platform/core/Sprite.h"

namespace Corvane {

// A gem kind, loaded from assets/gems.json. Kinds are compared by address, never by fields.
struct GemSO {
    std::string name;        // asset name; the reorder prop sorts by it
    std::string gemName;     // label only
    bool isProps = false;    // carries a prop action instead of a colour
    std::string spriteName;  // art-kit name of the picture
    Engine::SpriteRef sprite;
    Engine::Color explotionColor;
    // Cloned for gems inserted on a running board; empty means the visual layer's default.
    std::shared_ptr<const Engine::Prefab> visualTemplate;
};

}  // namespace Corvane
