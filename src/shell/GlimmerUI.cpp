#include "shell/GlimmerUI.h"

#include "gem/GemActionAI.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "gem/AIEventManager.h"
#include "classic/GlimmerManager.h"
#include "platform/core/Motion.h"
#include "platform/core/Random.h"
#include "platform/core/Saturating.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "shell/PauseDialogUI.h"

namespace Corvane {

// In integers: a float holds only 24 bits, so near the top of the range the count would show
// numbers never scored (123456789 as 123456792) and 2147483647 would not fit back into an int.
// The share of the gap is taken to six decimals, which the float clock holds, so that a tenth of
// 5 points is the half it reads as and a second of 60 frames is half of two; halves round to the
// even value.
int GlimmerUI::CountUpStep(int shown, int target, float time, float animTime) {
    if (shown == target) return shown;
    constexpr int64_t kWhole = 1'000'000;
    float f = Engine::Clamp01(time / animTime);
    int64_t share = f > 0 ? std::llround(static_cast<double>(f) * kWhole) : 0;  // NaN counts as 0
    if (share >= kWhole) return target;
    // The gap fits in 33 bits and the share in 20: the product fits in 64.
    int64_t product = (static_cast<int64_t>(target) - shown) * share;
    int64_t step = product / kWhole, rest = product % kWhole;
    if (rest < 0) {  // floor, for a count down
        --step;
        rest += kWhole;
    }
    int64_t value = shown + step;
    if (2 * rest > kWhole || (2 * rest == kWhole && value % 2 != 0)) ++value;
    return Engine::SaturateToInt(value);
}

void GlimmerUI::Awake() {
    if (pauseButton) pauseButton->AddListener([this] { ShowPauseDialog(); });
    glimmerManager = Engine::World::Instance().FindObjectOfType<GlimmerManager>(true);
    HideStageClearImage();
    if (glimmerManager)
        scoreSub_ = glimmerManager->OnScoreChanged.Subscribe([this](GlimmerManager*, const GlimmerManager::OnScoreChangeEventArgs& e) {
            scoreTime = 0;
            targetScore = e.newScore;
        });
    // A tap while the board is busy (the bonus counting in) lands the count at once.
    tapSub_ = GemTurnCycle::OnTapDropped.Subscribe([this](Engine::Vector2) {
        if (score != targetScore) SetScore(targetScore);
    });
}

void GlimmerUI::OnEnable() {
    missionSub_ = GlimmerManager::OnMissionComplete.Subscribe([this] { ShowStageClearImage(); });
    missionEndSub_ = GlimmerManager::OnShowGameMissionEnd.Subscribe([this](const auto&) {
        if (pauseDialogUI) pauseDialogUI->isActive = true;
        blink_ = StartRoutine(BlinkTaregetScore());
    });
    if (glimmerManager)
        gameStartSub_ = glimmerManager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs& e) {
            if (pauseDialogUI) {
                pauseDialogUI->isActive = false;
                pauseDialogUI->Hide();
            }
            HideStageClearImage();
            // A blink of the level left behind must not run on under the new stage banner.
            StopRoutine(blink_);
            if (targetScoreText) targetScoreText->gameObject()->SetActive(true);
            targetScore = e.score;
            if (targetStageText) targetStageText->text = "STAGE " + std::to_string(e.level);
            if (targetScoreText) targetScoreText->text = TargetText(e.targetScore);
            if (bestScoreText) bestScoreText->text = "BEST " + std::to_string(e.bestScore);
        });
}

void GlimmerUI::OnDisable() {
    missionSub_.Reset();
    missionEndSub_.Reset();
    gameStartSub_.Reset();
}

void GlimmerUI::Update() {
    scoreTime += Engine::Time::deltaTime;
    if (score == targetScore) return;
    SetScore(CountUpStep(score, targetScore, scoreTime, scoreAnimTime));
}

void GlimmerUI::ShowPauseDialog() {
    if (!pauseDialogUI) return;
    auto* rect = pauseButton ? pauseButton->GetComponent<Engine::RectTransform>() : nullptr;
    if (!pauseDialogUI->isActive && rect && !Engine::Motion::Reduced()) {
        if (shaking_) {
            StopRoutine(shake_);
        } else {
            shakeRest_ = rect->anchoredPosition;
        }
        shaking_ = true;
        shake_ = StartRoutine(ShakePauseButton(rect));
    }
    pauseDialogUI->Show();
}

Engine::Routine GlimmerUI::ShakePauseButton(Engine::RectTransform* rect) {
    constexpr float kTime = 0.3f, kAmplitude = 5;  // canvas units
    for (float t = 0; t < kTime; t += Engine::Time::deltaTime) {
        const float fade = 1 - t / kTime;
        rect->anchoredPosition = {shakeRest_.x + kAmplitude * fade * std::sin(t * 50), shakeRest_.y};
        co_await Engine::NextFrame{};
    }
    rect->anchoredPosition = shakeRest_;
    shaking_ = false;
}

void GlimmerUI::SetScore(int value) {
    score = value;
    if (scoreText) scoreText->text = std::to_string(value);
}

void GlimmerUI::ShowStageClearImage() {
    if (stageClearImage) stageClearImage->SetActive(true);
}

void GlimmerUI::HideStageClearImage() {
    if (stageClearImage) stageClearImage->SetActive(false);
}

Engine::Routine GlimmerUI::BlinkTaregetScore() {
    for (int i = 0; i < 3; ++i) {
        co_await Engine::WaitForSeconds{targetScoreBlinkWaitTime};
        if (targetScoreText) targetScoreText->gameObject()->SetActive(false);
        co_await Engine::WaitForSeconds{targetScoreBlinkWaitTime};
        if (targetScoreText) targetScoreText->gameObject()->SetActive(true);
    }
}

std::vector<Engine::Color> MissonTargetUI::ShuffleArray(const std::vector<Engine::Color>& array) {
    std::vector<Engine::Color> copy = array;
    for (int k = static_cast<int>(copy.size()); k >= 2; --k) {
        int j = Engine::Random::Aside::Range(0, k);
        std::swap(copy[static_cast<size_t>(k - 1)], copy[static_cast<size_t>(j)]);
    }
    return copy;
}

std::string MissonTargetUI::ColorHex(Engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(Engine::Clamp01(v) * 255.f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return buffer;
}

std::string MissonTargetUI::SetLevelText(int level) {
    std::vector<Engine::Color> colors = ShuffleArray(randomColorArray);
    std::string text = "STAGE " + std::to_string(level);
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string hex = colors.empty() ? "FFFFFF" : ColorHex(colors[i % colors.size()]);
        result += "<color #" + hex + ">" + text[i] + "</color>";
    }
    if (stageText) stageText->text = result;
    return result;
}

void MissonTargetUI::SetTargetScoreText(int score) {
    if (targetScoreText) targetScoreText->text = "TARGET " + std::to_string(score);
}

void MissonTargetUI::Show() { gameObject()->SetActive(true); }
void MissonTargetUI::Hide() { gameObject()->SetActive(false); }

void MissonTargetUI::Awake() {
    Hide();
    startSub_ = GlimmerManager::OnShowGameMissionStart.Subscribe([this](const GlimmerManager::OnShowGameMissionEventArgs& e) {
        SetLevelText(e.level);
        SetTargetScoreText(e.targetScore);
        Show();
    });
    endSub_ = GlimmerManager::OnShowGameMissionEnd.Subscribe([this](const auto&) { Hide(); });
}

void MissonTargetUI::OnDestroy() {
    startSub_.Reset();
    endSub_.Reset();
}

void TimedBanner::Show() { gameObject()->SetActive(true); }
void TimedBanner::Hide() { gameObject()->SetActive(false); }

void TimedBanner::OnEnable() {
    // Shown, it only makes the player wait: a tap the busy board could not take sends it away.
    tapSub_ = GemTurnCycle::OnTapDropped.Subscribe([this](Engine::Vector2) { Hide(); });
}

void TimedBanner::OnDisable() { tapSub_.Reset(); }

void TimedBanner::ShowForTime() {
    Show();
    showTimer = showTimeMax;
}

void TimedBanner::Update() {
    showTimer -= Engine::Time::deltaTime;
    if (showTimer < 0) Hide();
}

void LevelupUI::Awake() {
    Hide();
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const auto&) { ShowForTime(); });
}

void LevelupUI::OnDestroy() { levelUpSub_.Reset(); }

void StageClearUI::Awake() {
    Hide();
    missionSub_ = GlimmerManager::OnMissionComplete.Subscribe([this] { ShowForTime(); });
    if (auto* manager = Engine::World::Instance().FindObjectOfType<GlimmerManager>(true))
        gameStartSub_ = manager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs&) { Hide(); });
}

void StageClearUI::OnDestroy() {
    missionSub_.Reset();
    gameStartSub_.Reset();
}

}  // namespace Corvane
