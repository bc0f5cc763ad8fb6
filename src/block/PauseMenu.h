#pragma once
#include <functional>

#include "platform/core/GameObject.h"

namespace Engine::UI {
class Button;
}

namespace Corvane {

class BlockKeyboard;
class GameManager;
class InputController;

// The block puzzle's pause: the HUD's pause button (or Escape, or the back key) opens a dialog
// with resume, restart (after a question) and the main menu. Opening it saves the game as an
// application pause does, and so does leaving for the menu; the board takes no input until it closes. It does not open after the game is over or while a placement is still
// being resolved (a piece held, lines clearing), so nothing on the board moves while it is open.
class PauseMenu : public Engine::Component {
public:
    Engine::GameObject* pausePanel = nullptr;
    GameManager* gameManager = nullptr;          // looked up on create when not set
    InputController* inputController = nullptr;  // looked up on create when not set
    BlockKeyboard* keyboard = nullptr;           // looked up on create; Escape first puts its piece back
    Engine::UI::Button* pauseButton = nullptr;
    Engine::UI::Button* resumeButton = nullptr;
    Engine::UI::Button* restartButton = nullptr;
    Engine::UI::Button* mainMenuButton = nullptr;
    // Restart asks first; without a panel it starts over at once.
    Engine::GameObject* confirmPanel = nullptr;
    Engine::UI::Button* confirmButton = nullptr;
    Engine::UI::Button* cancelButton = nullptr;
    // Leaves the mode (the scene builder loads the main menu).
    std::function<void()> toMainMenu;

    bool IsShown() const;
    bool CanPause() const;
    // Opens the dialog when a pause is allowed; returns whether it is open.
    bool Show();
    void Resume();
    // Asks whether to start over (or starts over, without a question panel).
    void AskRestart();
    void Restart();
    void MainMenu();

    void Awake() override;
    void Update() override;
};

}  // namespace Corvane
