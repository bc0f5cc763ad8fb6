#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

class BaseLevelGrid;
class PauseDialogUI;
class UserInput;

// Keyboard play on a gem board: the arrows move a cell cursor, Return (with no button focused)
// or Space taps the cell under it through UserInput, exactly as a touch there would; Escape opens
// the pause dialog, or closes it when it is open. The cursor shows once a key has moved it.
class BoardCursor : public Engine::Component, public Engine::IStateWriter {
public:
    BaseLevelGrid* levelGrid = nullptr;
    UserInput* userInput = nullptr;
    PauseDialogUI* pauseDialog = nullptr;
    Engine::SpriteRenderer* marker = nullptr;  // the visible cursor, on the board

    int X() const { return x_; }
    int Y() const { return y_; }
    bool Shown() const { return shown_; }
    // How often an arrow key has moved it: the hover preview follows whichever moved last.
    int Moves() const { return moves_; }
    // A dialog covers the board.
    static bool DialogOpen();
    // Moves by (dx, dy) cells, kept on the board.
    void Step(int dx, int dy);
    // Taps the cursor cell; false when a dialog covers the board.
    bool Tap();

    void Awake() override;
    void Update() override;
    void WriteState(nlohmann::json& root) const override;

private:
    int x_ = 0, y_ = 0;
    bool shown_ = false;
    int moves_ = 0;
    void PlaceMarker();
};

// The cursor over `grid`, with its marker, on an object of its own.
BoardCursor* AddBoardCursor(BaseLevelGrid& grid, UserInput* input, PauseDialogUI* pause);

}  // namespace Corvane
