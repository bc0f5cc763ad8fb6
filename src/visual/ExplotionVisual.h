#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ParticleSystem.h"

namespace Corvane {

// The particle burst of a gem removed with animation, tinted in the gem kind's colour.
class ExplotionVisual : public Engine::Component {
public:
    Engine::ParticleSystem* explotionParticleSystem = nullptr;

    // One constant start colour for the whole burst.
    void SetColor(Engine::Color color);
    Engine::Color color() const { return color_; }

private:
    Engine::Color color_;
};

}  // namespace Corvane
