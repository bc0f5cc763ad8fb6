#include "block/BlockAutoPlayer.h"

#include <utility>
#include <vector>

#include "block/GameManager.h"
#include "block/InputController.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace Corvane {

namespace {
size_t Pick(size_t count) { return static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(count))); }
}  // namespace

void BlockAutoPlayer::Plan() {
    auto* manager = Engine::World::Instance().FindObjectOfType<GameManager>();
    if (!manager || !manager->backgroundManager || !manager->inputController) return Wait(30);
    if (manager->IsGameOver) {
        Wait(45);  // a moment to look at the panel
        // Another game, or every tenth time back to the menu.
        PressButton(++games_ % 10 == 0 ? "GameOverMainMenuButton" : "RestartButton");
        return;
    }
    Block* held = manager->inputController->DraggingBlock;
    // The pause dialog: resume it (or restart now and then, answering the question); open it once
    // in a while.
    if (!held && !pressing_) {
        ButtonSpot spot;
        if (FindButton("PauseConfirmButton", spot)) {
            Wait(20);
            PressButton(Engine::Random::Aside::Range(0, 2) == 0 ? "PauseConfirmButton" : "PauseCancelButton");
            return;
        }
        bool dialog = false;
        for (auto& b : Buttons()) dialog = dialog || b.name.find("Resume") != std::string::npos;
        if (dialog) {
            Wait(20);
            if (Engine::Random::Aside::Range(0, 6) == 0 && PressButtonContaining("Restart")) return;
            PressButtonContaining("Resume");
            return;
        }
        if (Engine::Random::Aside::Range(0, 150) == 0 && PressButtonContaining("Pause")) return;
    }
    if (held && held->CurrentState != Block::BlockState::Dragging) return Wait(5);  // a clear is playing
    if (!held && pressing_) {
        // The press caught no piece: let go before trying again.
        pressing_ = false;
        return MoveAndRelease(Pointer(), 0);
    }
    if (!held) {
        // Pick a piece up; where it goes is chosen once it is held (a press can catch a neighbour).
        std::vector<Block*> pieces;
        for (auto* piece : manager->CurrentBlocks())
            if (piece->CurrentState == Block::BlockState::Idle) pieces.push_back(piece);
        if (pieces.empty()) return Wait(5);
        Wait(Engine::Random::Aside::Range(2, 12));
        Press(WorldToWindow(pieces[Pick(pieces.size())]->transform().position()));
        Wait(1);
        pressing_ = true;
        return;
    }
    pressing_ = false;
    const BackgroundManager& board = *manager->backgroundManager;
    std::vector<std::pair<int, int>> fits, misses;
    for (int r = 0; r < board.gridRowSize; ++r)
        for (int c = 0; c < board.gridColumnSize; ++c) (board.CanPlaceBlock(*held, r, c) ? fits : misses).push_back({r, c});
    // Now and then a drop where the piece does not fit, which sends it back to its slot.
    bool miss = fits.empty() || (!misses.empty() && Engine::Random::Aside::Range(0, 10) == 0);
    const auto& cells = miss ? misses : fits;
    if (cells.empty()) return Wait(5);
    auto [row, column] = cells[Pick(cells.size())];
    // The piece follows the finger raised by touchOffsetY; its top-left cell must land on the cell.
    Engine::Vector3 offset = held->GetStartBlockWorldPosition() - held->transform().position();
    Engine::Vector2 local = board.CellLocalCentre(row, column);
    Engine::Vector3 cell = board.transform().TransformPoint({local.x, local.y, 0});
    MoveAndRelease(WorldToWindow({cell.x - offset.x, cell.y - offset.y - manager->touchOffsetY, 0}),
                   Engine::Random::Aside::Range(2, 8));
}

}  // namespace Corvane
