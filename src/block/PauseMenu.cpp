/*
 * Runs the pause dialog from its buttons and the Escape or back key. The pause panel's active flag
 * is the pause state itself, and Show and Resume switch it together with the input controller's
 * IsPaused. Resume, AskRestart, Restart and MainMenu do nothing unless the dialog is shown, so
 * stray calls are harmless to the running game.
 */
#include "block/PauseMenu.h"

#include "block/BlockKeyboard.h"
#include "block/GameManager.h"
#include "block/InputController.h"
#include "platform/core/Input.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"

namespace Corvane {

void PauseMenu::Awake() {
    auto& world = Engine::World::Instance();
    // References already set are kept; only empty ones are searched for in the world.
    if (!gameManager) gameManager = world.FindObjectOfType<GameManager>();
    if (!inputController) inputController = world.FindObjectOfType<InputController>();
    if (!keyboard) keyboard = world.FindObjectOfType<BlockKeyboard>();
    if (pauseButton) pauseButton->AddListener([this] { Show(); });
    if (resumeButton) resumeButton->AddListener([this] { Resume(); });
    if (restartButton) restartButton->AddListener([this] { AskRestart(); });
    if (mainMenuButton) mainMenuButton->AddListener([this] { MainMenu(); });
    if (confirmButton) confirmButton->AddListener([this] { Restart(); });
    if (cancelButton)
        cancelButton->AddListener([this] {
            if (confirmPanel) confirmPanel->SetActive(false);
        });
    if (confirmPanel) confirmPanel->SetActive(false);
    if (pausePanel) pausePanel->SetActive(false);
}

void PauseMenu::Update() {
    using Engine::Input;
    bool escape = Input::GetKeyDown(Engine::KeyCode::Escape);
    if (!escape && !Input::GetKeyDown(Engine::KeyCode::Back)) return;
    // Only Escape is offered to the keyboard first; the back key goes straight to the dialog.
    if (escape && keyboard && keyboard->TookEscape()) return;
    if (confirmPanel && confirmPanel->activeSelf())
        confirmPanel->SetActive(false);  // the question first, then the pause
    else if (IsShown())
        Resume();
    else
        Show();
}

bool PauseMenu::IsShown() const { return pausePanel && pausePanel->activeSelf(); }

bool PauseMenu::CanPause() const {
    // A released piece still blocks the pause for as long as DraggingBlock points at it, not just
    // while the finger is down.
    return pausePanel && gameManager && !gameManager->IsGameOver && !(inputController && inputController->DraggingBlock);
}

bool PauseMenu::Show() {
    // An open dialog returns early, so a repeated call does not save again.
    if (IsShown()) return true;
    if (!CanPause()) return false;
    gameManager->OnApplicationPause(true);  // the same save as sending the game to the background
    pausePanel->SetActive(true);
    if (inputController) inputController->IsPaused = true;
    return true;
}

void PauseMenu::Resume() {
    if (!IsShown()) return;
    // The question is closed along with the pause, or it would still be active the next time the
    // dialog opens.
    if (confirmPanel) confirmPanel->SetActive(false);
    pausePanel->SetActive(false);
    if (inputController) inputController->IsPaused = false;
}

void PauseMenu::AskRestart() {
    if (!IsShown()) return;
    if (!confirmPanel) return Restart();
    confirmPanel->SetActive(true);
}

void PauseMenu::Restart() {
    if (!IsShown()) return;
    // The shown check has to come before this call, because Resume hides the panel. Resuming first
    // also lifts IsPaused, so the new game takes input.
    Resume();
    gameManager->RestartGame();
}

void PauseMenu::MainMenu() {
    if (!IsShown()) return;
    // The game as it stands now is what the next visit of the mode restores.
    gameManager->OnApplicationPause(true);
    // The dialog stays open and input stays blocked here, so the board cannot change after the
    // save while the mode is being left.
    if (toMainMenu) toMainMenu();
}

}  // namespace Corvane
