#pragma once
#include "block/LiveData.h"
#include "platform/GameObject.h"

namespace Engine::UI {
class Text;
}

namespace Corvane {

class GameManager;

// The end-of-game panel: shown once the game is over, with the restart button.
class MenuManager : public Engine::Component {
public:
    Engine::GameObject* menuPanel = nullptr;
    GameManager* gameManager = nullptr;
    Engine::UI::Text* score = nullptr;
    Engine::UI::Text* bestScore = nullptr;
    // Seconds the finished board stays in view before the panel shows (after the last effect).
    float showDelay = 0;

    void Start() override;
    void Update() override;

    void SetMenuVisibility(bool visible);
    void ToggleMenuVisibility();
    // Fills the panel's labels.
    void OnGameOver();
    void OnRestartGameClick();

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
