#pragma once
#include <cstdint>
#include <functional>

#include "block/BackgroundManager.h"
#include "platform/core/GameObject.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

class Block;
class GameManager;
class InputController;

// Keyboard play of the block puzzle. 1 / 2 / 3 pick up the piece of that tray slot, the arrows move
// it a cell at a time over the board and Return drops it; each step goes through InputController's
// own pick-up, drag and release, so the preview, the fit test and the refusal are the drag's.
// Escape puts the piece back in the tray. A marker outlines the cells the piece would cover.
class BlockKeyboard : public Engine::Component {
public:
    InputController* inputController = nullptr;  // looked up on create when not set
    GameManager* gameManager = nullptr;          // looked up on create when not set
    Engine::SpriteRenderer* marker = nullptr;    // the picked piece's place on the board
    float markerMargin = 0.14f;                  // world units around the covered cells
    Engine::Color fitColor = Engine::Color::White();
    Engine::Color blockedColor = Engine::Color::Hex(0xFF6B6B);
    // A focused button takes Return; a piece key hands Return back to the board.
    std::function<bool()> buttonFocused;
    std::function<void()> releaseFocus;

    // The piece the keys hold, or null (dropped, put back, or taken over by the pointer).
    Block* Picked() const;
    // The board cell under the held piece's top-left matrix cell: where the next piece starts too.
    GridIndex Cell() const { return cell_; }
    // Whether the held piece fits where it is.
    bool Fits() const;

    // Picks up the piece of tray slot 0..2 (putting back one the keys hold); false when none can be.
    bool Pick(int slot);
    // Moves the held piece by whole cells, kept on the board.
    void Move(int rows, int columns);
    // Releases the held piece where it is: placed if it fits, back to the tray if not.
    bool Drop();
    // Puts the held piece back in its tray slot.
    bool PutBack();
    // Escape went to a held piece in this frame: the pause dialog leaves that press alone.
    bool TookEscape() const;

    void Awake() override;
    void Update() override;

private:
    mutable Block* picked_ = nullptr;
    GridIndex cell_{0, 0};
    int64_t escapeFrame_ = -1;
    bool CanAct() const;
    void Follow();
    void PlaceMarker();
};

}  // namespace Corvane
