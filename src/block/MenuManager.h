#pragma once
#include "block/LiveData.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Engine::UI {
class Text;
}

namespace Corvane {

class GameManager;

// The end-of-game panel: shown once the game is over, with why it ended and the restart button.
// While it shows, the --state dump has "gameOverReason", the text of that line.
class MenuManager : public Engine::Component, public Engine::IStateWriter {
public:
    static constexpr const char* NO_PIECE_FITS = "No piece fits";

    Engine::GameObject* menuPanel = nullptr;
    GameManager* gameManager = nullptr;
    Engine::UI::Text* score = nullptr;
    Engine::UI::Text* bestScore = nullptr;
    Engine::UI::Text* reason = nullptr;  // why the game ended
    // Seconds the finished board stays in view before the panel shows (after the last effect).
    float showDelay = 0;

    void Start() override;
    void Update() override;

    void SetMenuVisibility(bool visible);
    void ToggleMenuVisibility();
    // Fills the panel's labels.
    void OnGameOver();
    void OnRestartGameClick();
    void WriteState(nlohmann::json& root) const override;

private:
    float overTime_ = 0;  // game time since the game was found over
};

// A label that always shows the block-puzzle best score.
class BestScore : public Engine::Component {
public:
    Engine::UI::Text* text = nullptr;

    void Start() override;
    void OnDestroy() override;
    void OnScoreChange(int value);

private:
    Qor::LiveData<int>::ObserverRef observer_;
};

}  // namespace Corvane
