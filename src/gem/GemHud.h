#pragma once
#include <string>
#include <vector>

#include "gem/PauseGate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/UI.h"

namespace Corvane {

// What the head-up displays of both gem modes share: the counted-up score, the "STAGE n" and
// "BEST n" texts, the stage-clear mark and the pause button, which opens the pause dialog only
// while the HUD allows it and shakes instead (unless motion is reduced).
class GemHud : public Engine::Component {
public:
    Engine::UI::Text* scoreText = nullptr;
    Engine::UI::Text* targetStageText = nullptr;
    Engine::GameObject* stageClearImage = nullptr;
    Engine::UI::Text* bestScoreText = nullptr;
    Engine::UI::Button* pauseButton = nullptr;
    PauseGate* pauseDialogUI = nullptr;
    float scoreAnimTime = 2;
    int score = 0;        // shown now
    int targetScore = 0;  // the score the display counts toward
    float scoreTime = 0;

    // Opens the pause dialog; while it may not open, the button shakes instead (unless motion is reduced).
    void ShowPauseDialog();
    void SetScore(int value);
    void ShowStageClearImage();
    void HideStageClearImage();

    // One frame of the count-up: the shown score moves the part scoreTime / animTime of the
    // remaining gap, rounded halves to even.
    static int CountUpStep(int shown, int target, float scoreTime, float animTime);
    static std::string StageText(int level) { return "STAGE " + std::to_string(level); }
    static std::string BestText(int bestScore) { return "BEST " + std::to_string(bestScore); }
    // The stage banners' letter colours: a Fisher-Yates shuffled copy drawn from the aside random
    // source, and a colour as six upper-case hexadecimal digits RRGGBB.
    static std::vector<Engine::Color> ShuffleArray(const std::vector<Engine::Color>& array);
    static std::string ColorHex(Engine::Color c);

    void Update() override;

protected:
    // The pause button opens the dialog.
    void ListenToPauseButton();
    void ShowStageAndBest(int level, int bestScore);
    // A tap the busy board drops lands the count at once.
    void LandCountOnDroppedTaps();

private:
    Engine::Routine ShakePauseButton(Engine::RectTransform* rect);
    Engine::RoutineHandle shake_;
    Engine::Vector2 shakeRest_;
    bool shaking_ = false;
    Engine::Subscription droppedTapSub_;
};

}  // namespace Corvane
