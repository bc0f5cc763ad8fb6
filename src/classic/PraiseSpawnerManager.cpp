/*
 * Spawns the short-lived texts and pictures that answer a group or the end bonus, and lets each
 * one count itself down and destroy itself. Awake connects the sources: the start of a match shows
 * its points at the matched cell, its completion may show a praise by the score display, and the
 * start of the bonus shows a labelled total. The points come from GlimmerManager's own formulas,
 * so text and score follow the same rule. A new game start clears whatever is still on screen.
 */
#include "classic/PraiseSpawnerManager.h"

#include <algorithm>

#include "board/GemGrid.h"
#include "gem/AIEventManager.h"
#include "gem/BaseGameManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"

namespace Corvane {

Engine::Event<const PriaseSO*> PraiseSpawnerManager::OnPriase;

void ScoreText::Setup(int score) {
    // Set before the null check, so an object without a text still expires. Without Setup the
    // timer is 0 and the object goes as soon as time passes.
    timer = animationTimeMax;
    if (!scoreText) return;
    std::string label = std::to_string(score);
    scoreText->text = label.insert(0, 1, '+');
}

void ScoreText::Update() {
    timer -= Engine::Time::deltaTime;
    if (timer < 0) Engine::Destroy(gameObject());
}

void PraiseUI::Setup(Engine::SpriteRef sprite) {
    if (spriteRenderer) {
        spriteRenderer->sprite = std::move(sprite);
        // Remembered before any fading, because Update overwrites the renderer's alpha and scales
        // from this value each frame.
        opacity_ = spriteRenderer->color.a;
    }
    isActive = true;
    destoryTimer = destoryTimeMax;
}

void PraiseUI::Update() {
    // Until Setup has run, the picture neither counts down nor fades.
    if (!isActive) return;
    destoryTimer -= Engine::Time::deltaTime;
    if (destoryTimer < 0) {
        isActive = false;
        Engine::Destroy(gameObject());
        return;
    }
    // With fadeTime 0.4, 1.5 s left gives a ratio above 1, capped to full opacity, and 0.2 s left
    // gives half. The check on fadeTime also avoids a division by zero.
    if (spriteRenderer && fadeTime > 0) spriteRenderer->color.a = opacity_ * std::min(1.f, destoryTimer / fadeTime);
}

void PraiseSpawnerManager::ClearShown() {
    auto& world = Engine::World::Instance();
    // Searches the whole world, so it also takes objects that this spawner did not create.
    for (auto* praise : world.FindObjectsOfType<PraiseUI>()) Engine::Destroy(praise->gameObject());
    for (auto* text : world.FindObjectsOfType<ScoreText>()) Engine::Destroy(text->gameObject());
}

void PraiseSpawnerManager::Awake() {
    if (auto* manager = Engine::World::Instance().FindObjectOfType<BaseGameManager>(true))
        gameStartSub_ = manager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs&) { ClearShown(); });
    if (glimmerAIObject)
        if (auto* ai = glimmerAIObject->GetComponent<GlimmerActionAI>())
            bonusSub_ = ai->OnBounusStart.Subscribe([this](GlimmerActionAI*, const GlimmerActionAI::OnBounusEventArgs& e) {
                // The bonus routine removes entries from this list as it runs, so the position of
                // the first gem is taken now, at the start.
                if (e.bounusCount > 0 && e.bounusGemGridList && !e.bounusGemGridList->empty())
                    ShowBonusText(e.bounusCount, e.bounusGemGridList->front()->GetWorldPosition());
            });
    AIEventManager* hub = AIEventManager::Wire(*this, "PraiseSpawnerManager");
    // Without a hub only the group scores and praises are missing; the two subscriptions above
    // stay in force.
    if (!hub) return;
    matchingStartSub_ = hub->OnMatchingStart.Subscribe(
        [this](AIEventManager*, const AIEventManager::OnMatchingEventArgs& e) {
            if (e.matchGemGridPosition)
                ShowScoreText(GlimmerManager::GetMatchingScore(e.matchingCount), e.matchGemGridPosition->GetWorldPosition(), 0);
        });
    matchingCompleteSub_ = hub->OnMatchingComplete.Subscribe(
        [this](AIEventManager*, const AIEventManager::OnMatchingEventArgs& e) {
            if (!CanPaise(e.matchingCount)) return;
            const PriaseSO* tier = GetPriaseSOByCount(e.matchingCount);
            // Null means no tiers are configured; then neither the picture nor OnPriase follows.
            if (!tier) return;
            ShowPraise(tier);
            OnPriase.Raise(tier);
        });
}

namespace {
// `x` moved, if need be, to within `reach` of the view's width from its centre.
float KeepInView(float x, float reach) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return x;
    const Engine::Rect view = camera->ViewRect();
    const float centre = view.x + view.width / 2;
    // For a view from -5 to 5 and a reach of 0.34 the limits are -3.4 and 3.4, so 4.5 becomes 3.4
    // and 2 stays. A negative reach would swap the limits, which std::clamp does not allow.
    return std::clamp(x, centre - reach * view.width, centre + reach * view.width);
}
}  // namespace

void PraiseSpawnerManager::ShowScoreText(int score, Engine::Vector3 worldPosition, float /*delayTimeMax*/) {
    if (!scoreTextTemplate) return;
    Engine::GameObject* obj = scoreTextTemplate.Instantiate();
    obj->transform.localRotation = 0;
    // A group in an outer column would cut its label at the screen's edge.
    obj->transform.SetPosition({KeepInView(worldPosition.x, 0.34f), worldPosition.y, -0.03f});
    if (auto* text = obj->GetComponent<ScoreText>()) text->Setup(score);
}

std::string PraiseSpawnerManager::BonusText(int bounusCount) {
    std::string text = "+";
    text += std::to_string(GlimmerManager::GetBounusScore(bounusCount));
    text += "\nBonus ";
    text += std::to_string(bounusCount);
    text += " \u00D7 ";
    // Taken from the constant that GetBounusScore multiplies by, so the factor shown matches the
    // total above it.
    text += std::to_string(GlimmerManager::SCORE_FOR_GEM);
    return text;
}

void PraiseSpawnerManager::ShowBonusText(int bounusCount, Engine::Vector3 worldPosition) {
    const Engine::Prefab& make = bonusTextTemplate ? bonusTextTemplate : scoreTextTemplate;
    if (!make) return;
    // The first remaining gem may be in an outer column: keep the wide label inside the view.
    worldPosition.x = KeepInView(worldPosition.x, 0.2f);
    Engine::GameObject* obj = make.Instantiate();
    obj->transform.localRotation = 0;
    obj->transform.SetPosition({worldPosition.x, worldPosition.y, -0.03f});
    if (auto* text = obj->GetComponent<ScoreText>()) {
        // Setup starts the timer and writes the plain total; the two-line label must come after it
        // or it would be overwritten.
        text->Setup(GlimmerManager::GetBounusScore(bounusCount));
        if (text->scoreText) text->scoreText->text = BonusText(bounusCount);
    }
}

const PriaseSO* PraiseSpawnerManager::GetPriaseSOByCount(const std::vector<const PriaseSO*>& tiers, int count) {
    if (tiers.empty()) {
        Engine::Log::Error("please set match count praise text array");
        return nullptr;
    }
    const PriaseSO* result = tiers.front();
    for (size_t i = 1; i < tiers.size(); ++i) {
        // The comparison is strict and relies on rising counts. With tiers 5, 8 and 12, a count of
        // 8 still gets tier 5, 9 gets tier 8, and 3 falls back to the first.
        if (tiers[i]->count >= count) break;
        result = tiers[i];
    }
    return result;
}

void PraiseSpawnerManager::ShowPraise(const PriaseSO* tier) {
    if (!praiseUITemplate || !tier) return;
    Engine::GameObject* obj = praiseUITemplate.Instantiate();
    // The template's own depth is read before the position is replaced, since the computed target
    // always has z 0.
    float templateZ = obj->transform.position().z;
    Engine::Vector3 pos = GetScoreTargetTextPosition() + Engine::Vector3(0, priaseTextOffset, 0);
    pos.z = templateZ;
    obj->transform.localRotation = 0;
    obj->transform.SetPosition(pos);
    if (auto* praise = obj->GetComponent<PraiseUI>()) praise->Setup(tier->sprite);
}

Engine::Vector3 PraiseSpawnerManager::GetScoreTargetTextPosition() const {
    auto* camera = Engine::Camera::main();
    // Without a display or camera the praise lands at the world origin, shifted by
    // priaseTextOffset.
    if (!scoreTextUIRect || !camera) return {};
    Engine::Rect box = scoreTextUIRect->ScreenRect();
    // Takes the horizontal middle of the display and the y of its rectangle, then flattens the
    // result to z 0.
    Engine::Vector3 world = camera->ScreenToWorldPoint({box.x + box.width / 2, box.y, 0});
    return {world.x, world.y, 0};
}

}  // namespace Corvane
