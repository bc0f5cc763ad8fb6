#pragma once
// The parts every gem-mode scene has, built in one call; a mode builder wires its own turn cycle,
// manager, HUD and extras to what it returns.
//   auto scene = BuildGemModeScene(mode, [] { GemBoard b = CreateGemBoard(layout); b.mission->Load(1); return b; });
//   if (!scene.ok) return;
//   scene.pauseDialog->gameManager = myManager;
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/GameObject.h"
#include "scenes/GemBoardBuilder.h"
#include "shell/DevAids.h"

namespace Engine {
class Camera;
class RectTransform;
class SpriteRenderer;
}  // namespace Engine

namespace Corvane {

class AdsController;
class AudioManager;
class BaseLevelGrid;
class BoardCursor;
class AIEventManager;
class GameOverUI;
class PauseDialogUI;
class PropsActionManager;
class ReplayPlayer;
class Toast;
class UserInput;

// A mode's choices for the shared parts.
struct GemModeSpec {
    std::string page = "classic";  // analytics page of the dialogs' clicks and views
    GemBoardLayout layout;
    int minColumns = 10;           // the view is at least this many cells wide
    std::string retryCaption = "Retry Stage";
    bool gameOverHasAd = true;     // the game-over retry asks for an ad first
    bool startAnalytics = true;
    float toastBottom = 122;       // canvas units from the bottom: clear of the prop buttons
};

// The shared parts, created in this order: camera, event hub, board, background, input, props,
// services, canvases (HUD 0, dialogs 20) with the prop-button row, banners layer, pause and
// game-over dialogs (the pause dialog with the motion, music and sound switches) and toast, then the
// audio object with the audio manager.
struct GemModeParts {
    bool ok = false;  // false: the content did not load (logged); only the camera exists
    Engine::Camera* camera = nullptr;
    Engine::SpriteRenderer* background = nullptr;
    AIEventManager* eventHub = nullptr;
    UserInput* userInput = nullptr;
    // The props go on this manager's object, in any order: it gathers them on create.
    PropsActionManager* propsActionManager = nullptr;
    Engine::GameObject* services = nullptr;
    AdsController* ads = nullptr;  // none with --ads none
    Engine::GameObject* hudCanvas = nullptr;
    // Under the board on the HUD canvas, empty: the prop buttons are laid out in it.
    Engine::RectTransform* propButtonRow = nullptr;
    Engine::GameObject* dialogCanvas = nullptr;
    // Full-screen layer on the dialog canvas beneath the dialogs: the mode's banners go here.
    Engine::GameObject* bannerLayer = nullptr;
    PauseDialogUI* pauseDialog = nullptr;  // the mode sets its gameManager
    GameOverUI* gameOverDialog = nullptr;  // finds the game manager itself on create
    Toast* toast = nullptr;
    Engine::GameObject* audio = nullptr;   // holds the audio manager; a mode's extra sound players go here
    AudioManager* audioManager = nullptr;  // music and the shared event sounds (null if content failed)
    float canvasUnit = 0;                  // world units per canvas unit
    Engine::GameObject* developerAids = nullptr;  // only in a --dev run
    BoardCursor* boardCursor = nullptr;
    ReplayPlayer* replayPlayer = nullptr;  // only while a replay is watched
};

template <class Board>
struct GemModeScene : GemModeParts {
    Board board;
};

// Camera, content and event hub; false (logged) when the content does not load.
bool BeginGemModeScene(GemModeParts& parts);
// Everything after the board: `board` is `width` x `height` cells.
void FinishGemModeScene(GemModeParts& parts, const GemModeSpec& mode, const GemBoardFrame& board, int width, int height);

// The developer aids of a --dev run over `grid`: the cell overlay (F3) and the gem replacer (F4, G).
void AddDeveloperAids(GemModeParts& parts, BaseLevelGrid& grid);

// Keyboard play over `grid`: the focus ring over the buttons and the board's cell cursor.
void AddKeyboardPlay(GemModeParts& parts, BaseLevelGrid& grid);

// Builds the shared parts; `makeBoard()` creates the board (e.g. CreateGemBoardOf) with its first
// level loaded into the mission, so its size is known.
template <class MakeBoard>
auto BuildGemModeScene(const GemModeSpec& mode, MakeBoard makeBoard) -> GemModeScene<decltype(makeBoard())> {
    GemModeScene<decltype(makeBoard())> scene;
    if (!BeginGemModeScene(scene)) return scene;
    scene.board = makeBoard();
    FinishGemModeScene(scene, mode, scene.board, scene.board.mission->GetWidth(), scene.board.mission->GetHeight());
    if (DeveloperAidsEnabled()) AddDeveloperAids(scene, *scene.board.levelGrid);
    AddKeyboardPlay(scene, *scene.board.levelGrid);
    return scene;
}

// A state dump's screen placement of a board: "originScreen" (the centre of cell (0, 0), y down)
// and "cellScreen" (the width of a cell), for scripts that tap cells.
void WriteBoardPlacement(nlohmann::json& board, const BaseLevelGrid& grid);

// The HUD pieces that both modes' interface components take, from a mode's own HUD.
template <class Ui, class Hud>
void WireHud(Ui& ui, const Hud& hud, PauseDialogUI* pauseDialog) {
    ui.scoreText = hud.score;
    ui.targetStageText = hud.stage;
    ui.stageClearImage = hud.stageClear;
    ui.bestScoreText = hud.best;
    ui.pauseButton = hud.pause;
    ui.pauseDialogUI = pauseDialog;
}

}  // namespace Corvane
