#pragma once
#include <memory>

#include "board/GemGrid.h"
#include "content/GemSO.h"
#include "content/VisualAnimSO.h"
#include "platform/core/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"

namespace Corvane {

// A switch that counts as a board change when it flips, so gem visuals at rest wake for it.
struct FrozenTimeSwitch {
    bool on = false;
    FrozenTimeSwitch& operator=(bool value) {
        if (on != value) ++GemGrid::changes;
        on = value;
        return *this;
    }
    operator bool() const { return on; }
};

// The picture of one gem. Each frame it glides toward its gem's cell along a movement curve,
// so falls, merges and swaps need no call from the board. With motion reduced a glide takes
// half its curve's time.
class GemGridVisual : public Engine::Component {
public:
    // Frozen time is running: every gem visual moves and animates at a third of its speed.
    static inline FrozenTimeSwitch frozen;

    // Raised when the visual is removed with animation (spawns the burst).
    Engine::Event<> OnDestoryAnim;

    // Has the trigger "destory" and the bool "overflow".
    Engine::Animator* animator = nullptr;
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    Engine::Prefab explotionTemplate;
    bool checkOverflow = false;
    const VisualAnimSO* moveVisualAnimSO = nullptr;
    const VisualAnimSO* exchangeVisualAnimSO = nullptr;
    static constexpr float frozenMultiplayer = 3;
    static constexpr float destoryTimeMax = 0.4f;
    static constexpr float distanceMoveMin = 0.1f;
    float moveTimer = 0;
    Engine::Vector3 moveTargetPosition;
    Engine::Vector3 moveStartPosition;
    bool isMoving = false;
    std::shared_ptr<GemGrid> gemGrid;

    // Clones `gemTemplate` under `parent`, placed at the gem's cell plus `startOffset`.
    static GemGridVisual* CreateGemGridVisual(const Engine::Prefab& gemTemplate, std::shared_ptr<GemGrid> gemGrid,
                                              Engine::Transform* parent, Engine::Vector3 startOffset);

    void SetGemGrid(std::shared_ptr<GemGrid> value);
    // Shows the kind's sprite, or none for no kind.
    void SetGem(const GemSO* gemSO);
    // Plays the removal and destroys the object destoryTimeMax later; with animation also bursts.
    void SetDestorying(bool animation);
    // A short shake, for a tap on a gem that cannot be popped; only from rest (not while removed
    // or pulsing in the overflow band), and never with motion reduced.
    void Wobble();
    // Entrance effect of inserted gems; none for now.
    void ApplyInsertAnimation() {}
    const VisualAnimSO* GetVisualAnimSO() const;
    float GetFrozenMultiplier() const { return frozen ? 1 / frozenMultiplayer : 1; }

    void HandleFrozenAnimationSpeed();
    void HandleOverflow();
    void HandleMove();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsDestroying() const { return destroying_; }

private:
    void SpawnExplosion();
    // Whether the kept grid is still the gem's: reading through it skips locking the weak reference.
    bool KeptGridIsGems() const;
    // The gem's cell centre, read through the kept grid: locking the gem's weak reference every frame costs more.
    Engine::Vector3 GemPosition() const;

    Engine::Subscription destroyAnimSubscription_;
    // The gem's grid, kept alive while this visual may still read the gem's position.
    std::shared_ptr<GemGridSystem> gridKeepAlive_;
    bool destroying_ = false;
};

}  // namespace Corvane
