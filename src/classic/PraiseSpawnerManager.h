#pragma once
#include <functional>
#include <vector>

#include "content/PriaseSO.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

namespace Engine {
class RectTransform;
class TextMesh;
class SpriteRenderer;
class Animator;
}  // namespace Engine

namespace Corvane {

// The floating "+points" text; it removes itself after animationTimeMax.
class ScoreText : public Engine::Component {
public:
    Engine::TextMesh* scoreText = nullptr;
    Engine::Animator* animator = nullptr;  // the object's own animation; not driven from code
    float timer = 0;
    float animationTimeMax = 0.5f;

    void Setup(int score);
    void Update() override;
};

// The praise picture under the score display; it removes itself after destoryTimeMax.
class PraiseUI : public Engine::Component {
public:
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    bool isActive = false;
    float destoryTimer = 0;
    float destoryTimeMax = 1.5f;
    // Over its last fadeTime seconds the picture fades out instead of vanishing in one frame.
    float fadeTime = 0.4f;

    void Setup(Engine::SpriteRef sprite);
    void Update() override;

private:
    float opacity_ = 1;  // the sprite's own alpha, which the fade scales
};

// Shows the floating score of each group and of the bonus, and a praise for large groups.
class PraiseSpawnerManager : public Engine::Component {
public:
    static Engine::Event<const PriaseSO*> OnPriase;

    Engine::Prefab praiseUITemplate;
    Engine::Prefab scoreTextTemplate;
    // The end-of-level bonus text ("+115" over "Bonus 23 × 5"); none: the score text's template.
    Engine::Prefab bonusTextTemplate;
    std::vector<const PriaseSO*> priaseSOArray;  // rising count; must not be empty
    Engine::GameObject* glimmerAIObject = nullptr;
    Engine::RectTransform* scoreTextUIRect = nullptr;
    float priaseTextOffset = 0;
    int priaseCountMin = 5;

    void ShowScoreText(int score, Engine::Vector3 worldPosition, float delayTimeMax);
    // The bonus of `bounusCount` gems, labelled, at the height of `worldPosition` and kept on screen.
    void ShowBonusText(int bounusCount, Engine::Vector3 worldPosition);
    static std::string BonusText(int bounusCount);
    bool CanPaise(int count) const { return count >= priaseCountMin; }
    const PriaseSO* GetPriaseSOByCount(int count) const { return GetPriaseSOByCount(priaseSOArray, count); }
    // The last tier whose count is below `count` (the first tier at least); nullptr, with an
    // error line, when there are no tiers.
    static const PriaseSO* GetPriaseSOByCount(const std::vector<const PriaseSO*>& tiers, int count);
    void ShowPraise(const PriaseSO* tier);
    Engine::Vector3 GetScoreTargetTextPosition() const;

    // Takes away the praise and floating scores still on screen (a new level starts).
    void ClearShown();

    void Awake() override;

private:
    Engine::Subscription bonusSub_, matchingStartSub_, matchingCompleteSub_, gameStartSub_;
};

}  // namespace Corvane
