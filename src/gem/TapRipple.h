#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

// Answers a tap the busy board could not take: a faint ring spreads from where the finger was
// and fades, so the player sees the tap was felt and the board will be ready in a moment.
class TapRipple : public Engine::Component {
public:
    float size = 1;            // world units across at its widest (about a cell)
    float lifetime = 0.35f;    // seconds
    float alpha = 0.6f;        // at its start

    int Showing() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Ring {
        Engine::SpriteRenderer* sprite = nullptr;
        float age = 0;
    };
    void Spawn(Engine::Vector2 at);
    std::vector<Ring> rings_;  // reused once faded
    Engine::Subscription droppedSub_;
};

}  // namespace Corvane
