#include "gem/GemHud.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "gem/GemActionAI.h"
#include "platform/core/Motion.h"
#include "platform/core/Random.h"
#include "platform/core/Saturating.h"
#include "platform/core/Time.h"

namespace Corvane {

// In integers: a float holds only 24 bits, so near the top of the range the count would show
// numbers never scored (123456789 as 123456792) and 2147483647 would not fit back into an int.
// The share of the gap is taken to six decimals, which the float clock holds, so that a tenth of
// 5 points is the half it reads as and a second of 60 frames is half of two; halves round to the
// even value.
int GemHud::CountUpStep(int shown, int target, float time, float animTime) {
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

std::vector<Engine::Color> GemHud::ShuffleArray(const std::vector<Engine::Color>& array) {
    std::vector<Engine::Color> copy = array;
    for (int k = static_cast<int>(copy.size()); k >= 2; --k) {
        int j = Engine::Random::Aside::Range(0, k);
        std::swap(copy[static_cast<size_t>(k - 1)], copy[static_cast<size_t>(j)]);
    }
    return copy;
}

std::string GemHud::ColorHex(Engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(Engine::Clamp01(v) * 255.f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return buffer;
}

void GemHud::ListenToPauseButton() {
    if (pauseButton) pauseButton->AddListener([this] { ShowPauseDialog(); });
}

void GemHud::LandCountOnDroppedTaps() {
    droppedTapSub_ = GemTurnCycle::OnTapDropped.Subscribe([this](Engine::Vector2) {
        if (score != targetScore) SetScore(targetScore);
    });
}

void GemHud::ShowStageAndBest(int level, int bestScore) {
    if (targetStageText) targetStageText->text = StageText(level);
    if (bestScoreText) bestScoreText->text = BestText(bestScore);
}

void GemHud::Update() {
    scoreTime += Engine::Time::deltaTime;
    if (score == targetScore) return;
    SetScore(CountUpStep(score, targetScore, scoreTime, scoreAnimTime));
}

void GemHud::ShowPauseDialog() {
    if (!pauseDialogUI) return;
    auto* rect = pauseButton ? pauseButton->GetComponent<Engine::RectTransform>() : nullptr;
    if (!pauseDialogUI->IsActive() && rect && !Engine::Motion::Reduced()) {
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

Engine::Routine GemHud::ShakePauseButton(Engine::RectTransform* rect) {
    constexpr float kTime = 0.3f, kAmplitude = 5;  // canvas units
    for (float t = 0; t < kTime; t += Engine::Time::deltaTime) {
        const float fade = 1 - t / kTime;
        rect->anchoredPosition = {shakeRest_.x + kAmplitude * fade * std::sin(t * 50), shakeRest_.y};
        co_await Engine::NextFrame{};
    }
    rect->anchoredPosition = shakeRest_;
    shaking_ = false;
}

void GemHud::SetScore(int value) {
    score = value;
    if (scoreText) scoreText->text = std::to_string(value);
}

void GemHud::ShowStageClearImage() {
    if (stageClearImage) stageClearImage->SetActive(true);
}

void GemHud::HideStageClearImage() {
    if (stageClearImage) stageClearImage->SetActive(false);
}

}  // namespace Corvane
