/*
 * Turns key presses into a cell position and into taps on a gem board. Update handles the arrows
 * first, then the tap keys, then Escape, and places the marker last, so an arrow and Space in the
 * same frame tap the new cell. A tap does not touch the grid here: it is queued on UserInput as a
 * world position, and that component's next Update reports it as a press.
 */
#include "shell/BoardCursor.h"

#include <algorithm>

#include "board/BaseLevelGrid.h"
#include "content/ArtKit.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "services/UserInput.h"
#include "shell/KeyboardFocus.h"
#include "shell/PauseDialogUI.h"

namespace Corvane {

using Engine::Input;
using Engine::KeyCode;

bool BoardCursor::DialogOpen() {
    for (auto* m : Engine::World::Instance().FindObjectsOfType<Engine::UI::ModalPanel>())
        if (m->isActiveAndEnabled()) return true;
    return false;
}

void BoardCursor::Awake() {
    if (!levelGrid) Engine::Log::Error("BoardCursor on '" + gameObject()->name + "': levelGrid is not set");
    if (!userInput) Engine::Log::Error("BoardCursor on '" + gameObject()->name + "': userInput is not set");
}

void BoardCursor::Step(int dx, int dy) {
    if (!levelGrid) return;
    // The inner max keeps the upper bound at 0 for a grid without cells, since clamp needs its
    // bounds in order. On a board 8 cells wide a step right from 7 stays at 7, yet it still counts
    // in moves_ and shows the cursor.
    x_ = std::clamp(x_ + dx, 0, std::max(0, levelGrid->GetGridWidth() - 1));
    y_ = std::clamp(y_ + dy, 0, std::max(0, levelGrid->GetGridHeight() - 1));
    shown_ = true;
    ++moves_;
}

bool BoardCursor::Tap() {
    if (!levelGrid || !userInput || !levelGrid->grid || DialogOpen()) return false;
    Engine::Vector3 world = levelGrid->grid->GetWorldPosition(x_, y_);
    userInput->PressAt(world.xy());
    shown_ = true;
    return true;
}

void BoardCursor::Update() {
    bool moved = false;
    if (Input::GetKeyDown(KeyCode::Left)) Step(-1, 0), moved = true;
    if (Input::GetKeyDown(KeyCode::Right)) Step(1, 0), moved = true;
    if (Input::GetKeyDown(KeyCode::Up)) Step(0, 1), moved = true;
    if (Input::GetKeyDown(KeyCode::Down)) Step(0, -1), moved = true;
    // Moving over the board hands Return back to the board.
    if (moved && KeyboardFocus::Current) KeyboardFocus::Current->Clear();
    // Read after the Clear above, so Return pressed together with an arrow goes to the board.
    // Space taps whether or not a button has the focus.
    bool focused = KeyboardFocus::Current && KeyboardFocus::Current->Focused();
    if (Input::GetKeyDown(KeyCode::Space) || (Input::GetKeyDown(KeyCode::Return) && !focused)) Tap();
    if (pauseDialog && Input::GetKeyDown(KeyCode::Escape)) {
        // The pause dialog's own state is tested first, because Escape must be able to close it.
        // Under another open dialog Escape does nothing here, so the two do not stack.
        if (pauseDialog->IsShown())
            pauseDialog->OnCloseClick();
        else if (!DialogOpen())
            pauseDialog->Show();
    }
    PlaceMarker();
}

void BoardCursor::PlaceMarker() {
    if (!marker || !levelGrid || !levelGrid->grid) return;
    // A smaller board (a new level) keeps the cursor on the board.
    x_ = std::min(x_, std::max(0, levelGrid->GetGridWidth() - 1));
    y_ = std::min(y_, std::max(0, levelGrid->GetGridHeight() - 1));
    if (marker->enabled() != shown_) marker->SetEnabled(shown_);
    Engine::Vector3 p = levelGrid->grid->GetWorldPosition(x_, y_);
    marker->gameObject()->transform.localPosition = {p.x, p.y, 0};
    marker->size = {levelGrid->cellSize * 1.08f, levelGrid->cellSize * 1.08f};
}

void BoardCursor::WriteState(nlohmann::json& root) const { root["cursor"] = {x_, y_}; }

BoardCursor* AddBoardCursor(BaseLevelGrid& grid, UserInput* input, PauseDialogUI* pause) {
    auto* object = Engine::GameObject::Create("BoardCursor");
    auto* marker = object->AddComponent<Engine::SpriteRenderer>();
    marker->sprite = ArtKit::Get("focus_ring");
    marker->sortingOrder = 40;
    // Matches the initial shown_ of false; PlaceMarker enables it after the first Step or
    // successful Tap.
    marker->SetEnabled(false);
    return object->AddComponentWith<BoardCursor>([&](BoardCursor& c) {
        c.levelGrid = &grid;
        c.userInput = input;
        c.pauseDialog = pause;
        c.marker = marker;
    });
}

}  // namespace Corvane
