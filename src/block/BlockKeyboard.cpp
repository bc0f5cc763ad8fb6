/*
 * Plays the block puzzle from the keyboard by acting as a finger on the shared InputController.
 * Update reads the keys and calls Pick, Move, PutBack or Drop, then redraws the marker. Move
 * changes the target cell, and Follow turns that cell into the touch position that would put the
 * piece there. The controller's DraggingBlock is shared with the pointer, so the held piece is
 * checked against it through Picked() before each use.
 */
#include "block/BlockKeyboard.h"

#include <algorithm>

#include "block/GameManager.h"
#include "block/InputController.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Corvane {

using Engine::Input;
using Engine::KeyCode;

void BlockKeyboard::Awake() {
    auto& world = Engine::World::Instance();
    if (!gameManager) gameManager = world.FindObjectOfType<GameManager>();
    if (!inputController) inputController = world.FindObjectOfType<InputController>();
    if (!gameManager) Engine::Log::Error("BlockKeyboard on '" + gameObject()->name + "': gameManager is not set");
    if (!inputController) Engine::Log::Error("BlockKeyboard on '" + gameObject()->name + "': inputController is not set");
}

// Drops a stale pointer as a side effect, which is why picked_ is mutable. Callers should use this
// instead of picked_, since the piece may have been destroyed or released elsewhere.
Block* BlockKeyboard::Picked() const {
    // Compared before it is read: a placed piece is gone once the controller lets it go.
    if (picked_ && (!inputController || inputController->DraggingBlock != picked_ ||
                    picked_->CurrentState != Block::BlockState::Dragging))
        picked_ = nullptr;
    return picked_;
}

// Guards the board pointer too: Fits, Move, Follow and PutBack read backgroundManager unchecked
// once a piece is held.
bool BlockKeyboard::CanAct() const {
    return gameManager && inputController && gameManager->backgroundManager && !gameManager->IsGameOver &&
           !inputController->IsPaused;
}

bool BlockKeyboard::Fits() const {
    Block* piece = Picked();
    return piece && gameManager->backgroundManager->CanPlaceBlock(*piece);
}

bool BlockKeyboard::Pick(int slot) {
    if (!CanAct()) return false;
    Block* piece = nullptr;
    for (Block* b : gameManager->CurrentBlocks())
        if (b->PlacementIndex == slot && b->gameObject()->activeSelf()) piece = b;
    if (!piece) return false;
    Block* held = Picked();
    if (held == piece) return true;
    // PutBack also clears DraggingBlock; without that the check below would take our own piece for
    // one the pointer holds and refuse.
    if (held) PutBack();
    // The pointer holds a piece, or a placement is still clearing its lines.
    if (inputController->DraggingBlock || piece->CurrentState != Block::BlockState::Idle) return false;
    inputController->HandleStartDragBlock(piece);
    // Set before Move, which does nothing unless Picked() finds this piece as the controller's
    // DraggingBlock and in the Dragging state.
    picked_ = piece;
    // A drag shows no preview on the anchor the last drag ended on; a piece picked by key starts
    // on such a cell, and must show where it lands at once.
    gameManager->LastSelectGridPos = {-1, -1};
    // No step, but it clamps the remembered cell to the new piece's size: on a board 8 wide,
    // column 7 becomes column 5 for a piece 3 wide.
    Move(0, 0);
    return true;
}

void BlockKeyboard::Move(int rows, int columns) {
    Block* piece = Picked();
    if (!piece) return;
    const BackgroundManager& board = *gameManager->backgroundManager;
    // The inner max keeps the upper bound at 0 or more for a piece larger than the board;
    // std::clamp is undefined when its bounds cross.
    cell_.first = std::clamp(cell_.first + rows, 0, std::max(0, board.gridRowSize - piece->GetRowLength()));
    cell_.second = std::clamp(cell_.second + columns, 0, std::max(0, board.gridColumnSize - piece->GetColumnLength()));
    Follow();
}

void BlockKeyboard::Follow() {
    Block* piece = Picked();
    if (!piece) return;
    const BackgroundManager& board = *gameManager->backgroundManager;
    // Where a finger would be for the piece's top-left cell to sit on the cell's centre.
    Engine::Vector2 local = board.CellLocalCentre(cell_.first, cell_.second);
    Engine::Vector3 target = board.transform().TransformPoint({local.x, local.y, 0});
    // From the piece's position to its top-left cell.
    Engine::Vector3 start = piece->GetStartBlockWorldPosition() - piece->transform().position();
    // Undoes what HandleDragingBlock adds. With target (2, 3), start (-1, 1) and touchOffsetY 2
    // the touch is (3, 0); the piece then goes to (3, 2) and its top-left cell to (2, 3).
    inputController->currentTouchWorldPosition = {target.x - start.x, target.y - start.y - gameManager->touchOffsetY, 0};
    inputController->HandleDragging();
}

bool BlockKeyboard::Drop() {
    if (!Picked()) return false;
    // Forgotten before the release, which may destroy the piece.
    picked_ = nullptr;
    inputController->HandleInput({}, Engine::TouchPhase::Ended);
    return true;
}

bool BlockKeyboard::PutBack() {
    Block* piece = Picked();
    if (!piece) return false;
    picked_ = nullptr;
    // Same steps as a refused drop in HandleReleaseBlock, but without trying the placement, so a
    // piece that would fit goes back too.
    gameManager->backgroundManager->ClearSelectedGrids();
    gameManager->ResetBlock(piece);
    inputController->DraggingBlock = nullptr;
    return true;
}

// After PutBack nothing is held any more, so the frame number keeps the answer true for whoever
// asks later in the same frame.
bool BlockKeyboard::TookEscape() const { return Picked() || escapeFrame_ == Engine::Time::frameCount; }

void BlockKeyboard::Update() {
    if (CanAct()) {
        const KeyCode slots[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
        for (int slot = 0; slot < 3; ++slot)
            if (Input::GetKeyDown(slots[slot]) && Pick(slot) && releaseFocus) releaseFocus();
        // Asked after the slot keys, so an arrow pressed in the same frame as a slot key already
        // moves the new piece.
        if (Picked()) {
            int rows = 0, columns = 0;
            if (Input::GetKeyDown(KeyCode::Left)) --columns;
            if (Input::GetKeyDown(KeyCode::Right)) ++columns;
            if (Input::GetKeyDown(KeyCode::Up)) --rows;  // row 0 is the top
            if (Input::GetKeyDown(KeyCode::Down)) ++rows;
            if (rows || columns) {
                Move(rows, columns);
                if (releaseFocus) releaseFocus();
            }
            if (Input::GetKeyDown(KeyCode::Escape)) {
                PutBack();
                escapeFrame_ = Engine::Time::frameCount;
            } else if (Input::GetKeyDown(KeyCode::Return) && !(buttonFocused && buttonFocused())) {
                Drop();
            }
        }
    }
    // Outside the CanAct test, so the marker is also hidden when the piece is lost while the keys
    // are blocked.
    PlaceMarker();
}

void BlockKeyboard::PlaceMarker() {
    if (!marker) return;
    Block* piece = Picked();
    if (marker->enabled() != (piece != nullptr)) marker->SetEnabled(piece != nullptr);
    if (!piece) return;
    const BackgroundManager& board = *gameManager->backgroundManager;
    int lastRow = cell_.first + piece->GetRowLength() - 1, lastColumn = cell_.second + piece->GetColumnLength() - 1;
    Engine::Vector2 a = board.CellLocalCentre(cell_.first, cell_.second), b = board.CellLocalCentre(lastRow, lastColumn);
    Engine::Vector3 centre = board.transform().TransformPoint({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    marker->gameObject()->transform.SetPosition({centre.x, centre.y, 0});
    float side = board.gridBlockSize + 2 * markerMargin;
    // The centres lie half a block inside the outline at each end, hence one block more plus both
    // margins. Two columns with blocks of 1, centres 1.1 apart and margin 0.14 give 1.1 + 1.28 =
    // 2.38. Rows run down while y runs up, so the height is a.y - b.y.
    marker->size = {b.x - a.x + side, a.y - b.y + side};
    marker->color = Fits() ? fitColor : blockedColor;
}

}  // namespace Corvane
