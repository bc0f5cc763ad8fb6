/*
 * Reads the frame's press for the board and answers taps that pop nothing. NoteTap and TakeTap
 * both go through BoardPress and neither marks the press as used, so the same tap can first be
 * noted and then taken within one frame. They differ in what they give: a world point or a grid
 * cell. RefuseTap and StateName serve the state machine around them.
 */
#include "gem/GemActionAI.h"

#include <iterator>

#include "platform/core/UI.h"
#include "services/UserInput.h"
#include "visual/GemGridVisual.h"
#include "visual/GlimmerVisual.h"

namespace Corvane {

Engine::Event<> GemTurnCycle::OnTapRefused;
Engine::Event<int, int> GemTurnCycle::OnTapTaken;
Engine::Event<> GemTurnCycle::OnAnyTap;
Engine::Event<Engine::Vector2> GemTurnCycle::OnTapDropped;

namespace {
// This frame's press when it is meant for the board, else null.
const FrameInputValue* BoardPress(UserInput* userInput) {
    if (!userInput) return nullptr;
    const FrameInputValue& input = userInput->FrameInput();
    // The keyboard cursor's press says nothing about where the pointer rests: it goes to the board.
    if (!input.wasPressedThisFrame || (!input.fromKeys && Engine::EventSystem::IsPointerOverGameObject())) return nullptr;
    return &input;
}
}  // namespace

bool GemTurnCycle::NoteTap(UserInput* userInput, Engine::Vector2& world) {
    const FrameInputValue* input = BoardPress(userInput);
    if (!input) return false;
    world = input->MouseWordPosition;
    if (OnAnyTap.HasSubscribers()) OnAnyTap.Raise();
    return true;
}

// Values from 6 up index the mode's own names, so 7 gives its second one. Anything out of range
// reads as "Busy".
const char* GemTurnCycle::StateName(int value, std::initializer_list<const char*> modeStates) {
    static constexpr const char* kShared[] = {"Busy", "Falling", "Matching", "WaitingForUser", "Bounus", "GameOver"};
    constexpr int kSharedCount = static_cast<int>(std::size(kShared));
    if (value >= 0 && value < kSharedCount) return kShared[value];
    if (value >= kSharedCount && value - kSharedCount < static_cast<int>(modeStates.size()))
        return modeStates.begin()[value - kSharedCount];
    return "Busy";
}

bool GemTurnCycle::TakeTap(UserInput* userInput, const BaseLevelGrid& grid, int& x, int& y) {
    const FrameInputValue* input = BoardPress(userInput);
    if (!input) return false;
    grid.GetXY(Engine::Vector3(input->MouseWordPosition.x, input->MouseWordPosition.y, 0), x, y);
    if (OnTapTaken.HasSubscribers()) OnTapTaken.Raise(x, y);
    return true;
}

void GemTurnCycle::RefuseTap(const BaseLevelGrid& grid, int x, int y) {
    GemGridPosition* cell = grid.GetGemGridPosition(x, y);
    // An empty cell gets no refusal at all, neither wobble nor event.
    if (!cell || !cell->GetGemGrid()) return;
    // The wobble needs a visual; the refusal event below is raised without one too.
    if (grid.glimmerVisual)
        if (GemGridVisual* visual = grid.glimmerVisual->GetGemGridVisual(cell->GetGemGrid().get())) visual->Wobble();
    OnTapRefused.Raise();
}

}  // namespace Corvane
