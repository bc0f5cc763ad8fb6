#pragma once
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

// The frozen prop's snow: each time its object is activated, a frost sheet fades in over the
// board and snowflakes drift down over it for `duration` seconds; then it fades out and
// deactivates itself. Flakes come from its own random source, never the game's; with motion
// reduced there are fewer of them.
class SnowFall : public Engine::Component {
public:
    Engine::SpriteRenderer* frost = nullptr;  // the sheet over the board
    float frostAlpha = 0.55f;
    Engine::SpriteRef flake;
    Engine::Vector2 area{40, 40};  // world units, centred on the object
    float flakeSize = 1.2f;
    float duration = 5;
    float fadeTime = 0.4f;
    float flakeInterval = 0.06f;
    int sortingOrder = 30;

    int flakeCount() const { return static_cast<int>(flakes_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Flake {
        Engine::GameObject* object;
        Engine::SpriteRenderer* sprite;
        float speed, sway, phase, age, life;
        float baseX;
    };
    void SpawnFlake();
    void ClearFlakes();

    std::vector<Flake> flakes_;
    std::minstd_rand random_{20240521};
    float age_ = 0;
    float spawnTimer_ = 0;
};

}  // namespace Corvane
