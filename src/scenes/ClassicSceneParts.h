#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Engine {
class Camera;
class SpriteRenderer;
class TextMesh;
}  // namespace Engine

namespace Corvane {

class GlimmerActionAI;
class GlimmerManager;

// The floating score's own animation: it rises and fades over its short life.
class FloatUpAndFade : public Engine::Component {
public:
    Engine::TextMesh* label = nullptr;
    float rise = 3;         // world units over the lifetime
    float lifetime = 0.5f;

    void Start() override;
    void Update() override;

private:
    float age_ = 0;
    Engine::Vector3 start_;
};

// A dark plate behind a world label, sized to its longest line and fading with it, so the label
// reads over bright gems (the end-of-level bonus over the last stars).
class TextPlate : public Engine::Component {
public:
    Engine::TextMesh* label = nullptr;
    Engine::SpriteRenderer* plate = nullptr;
    float alpha = 0.78f;  // of the plate while the label is opaque

    void Update() override;
};

// The "classic" section of the --state dump: progress, the turn-cycle state and the board with
// the window-pixel geometry a script needs to tap any cell.
class GlimmerStateDump : public Engine::Component, public Engine::IStateWriter {
public:
    GlimmerManager* manager = nullptr;
    GlimmerActionAI* actionAI = nullptr;
    void WriteState(nlohmann::json& root) const override;
};

}  // namespace Corvane
