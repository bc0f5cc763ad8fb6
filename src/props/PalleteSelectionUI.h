#pragma once
#include <functional>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/core/UI.h"

namespace Corvane {

struct GemSO;

// The colour-change palette: one entry per gem kind, placed at the height of the tapped cell,
// over a backdrop that cancels. The component sits on the panel's root, which it shows and hides.
//
// Usage:  ui->SetWorldPosition(cell + up); ui->Setup(kinds, onSelect, onCancel);  // shows it
class PalleteSelectionUI : public Engine::Component {
public:
    // The entry chosen (its index), or -1 for a cancel: what a replay records.
    static Engine::Event<int> OnAnyChoice;

    // One entry: a Button on its root and the gem picture on the Image of its child "Gem"
    // (or its own Image when it has no such child).
    Engine::Prefab palleteSelectionButtonUITemplate;
    Engine::UI::Button* background = nullptr;
    Engine::GameObject* palleteSelectionButtonContaienr = nullptr;
    Engine::RectTransform* palleteRect = nullptr;
    float palleteYOffset = 0;
    float canvasHeight = 812;
    std::function<void()> actionCancel;

    // Replaces the entries by one per kind in list order; picking one hides the panel, then
    // calls `actionSelect` with that kind. Shows the panel.
    void Setup(const std::vector<const GemSO*>& gemSOList, std::function<void(const GemSO*)> actionSelect,
               std::function<void()> actionCancel);
    // Moves the panel's anchored y to the screen height of `worldPosition`; x stays.
    void SetWorldPosition(Engine::Vector3 worldPosition);
    void Show();
    void Hide();
    // Removes every entry.
    void Clear();
    bool IsShown() const;
    // Presses entry `index`, or cancels for -1, as the player's press would.
    void Choose(int index);

    void Start() override;

private:
    void Cancel();
};

}  // namespace Corvane
