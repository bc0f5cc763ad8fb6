/*
 * Offers developer tools for a gem board: an overlay that writes each cell's state over it, and a
 * key that replaces the gem under the pointer. DevAidKeys passes F3 and F4 on to the overlay and
 * the tester, while the tester reads G in its own Update. The enabled flag is kept apart from
 * these components and is only stored and returned here.
 */
#include "shell/DevAids.h"

#include "board/BaseLevelGrid.h"
#include "content/GemSO.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"

namespace Corvane {

using namespace Engine;

namespace {
bool developerAids = false;

// "3,4\nred\nOX": position, kind (or "-"), then P prop, O overflow, X exchange, D removed.
std::string CellText(const GemGridPosition& cell) {
    std::string text = std::to_string(cell.GetX()) + "," + std::to_string(cell.GetY()) + "\n";
    const auto& gem = cell.GetGemGrid();
    std::string kind = gem && gem->GetGem() ? gem->GetGem()->name : "-";
    // Searching backwards from position 0 can match only at the start, so "gem_red" becomes "red"
    // while a "gem_" further inside a name stays.
    if (kind.rfind("gem_", 0) == 0) kind.erase(0, 4);  // the prefix every kind shares says nothing
    text += kind;
    std::string flags;
    if (gem && gem->GetGem() && gem->GetGem()->isProps) flags += 'P';
    if (cell.IsOverflow()) flags += 'O';
    if (gem && gem->IsExchange()) flags += 'X';
    if (gem && gem->destory) flags += 'D';
    if (cell.debugText) flags += " " + *cell.debugText;
    if (!flags.empty()) text += "\n" + flags;
    return text;
}
}  // namespace

void SetDeveloperAidsEnabled(bool enabled) { developerAids = enabled; }
bool DeveloperAidsEnabled() { return developerAids; }

void GridStateOverlay::Toggle() {
    shown_ = !shown_;
    // The layer is hidden, not destroyed, so the next showing can reuse its labels.
    if (layer_) layer_->SetActive(shown_);
    if (shown_) Build();
}

void GridStateOverlay::Build() {
    if (!levelGrid || !levelGrid->grid) return;
    const int w = levelGrid->GetGridWidth(), h = levelGrid->GetGridHeight();
    // Only the number of labels has to match. A change from 6x8 to 8x6 keeps all 48, because
    // Update works out each label's index and position from the current width.
    if (layer_ && static_cast<int>(labels_.size()) == w * h) return;
    if (layer_) Destroy(layer_);
    // These pointers refer to labels under the layer just destroyed, so they must go before new
    // ones are added.
    labels_.clear();
    layer_ = GameObject::Create("GridStateOverlay", &gameObject()->transform);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* label = GameObject::Create("Cell", &layer_->transform)->AddComponent<TextMesh>();
            label->fontSize = fontSize * levelGrid->cellSize;
            label->fontStyle = FontStyle::Normal;
            label->richText = false;
            label->sortingOrder = 50;
            labels_.push_back(label);
        }
    }
}

void GridStateOverlay::Update() {
    if (!shown_ || !levelGrid || !levelGrid->grid) return;
    Build();  // a new level may have a new size
    const int w = levelGrid->GetGridWidth(), h = levelGrid->GetGridHeight();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            GemGridPosition* cell = levelGrid->GetGemGridPosition(x, y);
            TextMesh* label = labels_[static_cast<size_t>(y * w + x)];
            label->transform().SetPosition(cell->GetWorldPosition());
            std::string text = CellText(*cell);
            if (label->text != text) label->text = std::move(text);
        }
    }
}

void GemReplaceTester::NextKind() {
    if (kinds.empty()) return;
    // Wraps after the last kind: with 5 kinds, index 4 goes to 0. Enabling the component next lets
    // its Update respond to G.
    kindIndex = (kindIndex + 1) % static_cast<int>(kinds.size());
    SetEnabled(true);
    Log::Info("Developer: G places " + kinds[static_cast<size_t>(kindIndex)]->name);
}

const GemSO* GemReplaceTester::Kind() const {
    // An index outside the list gives null, which ReplaceAtPointer takes as nothing to place.
    return kindIndex >= 0 && kindIndex < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(kindIndex)] : nullptr;
}

bool GemReplaceTester::ReplaceAtPointer() {
    Camera* camera = Camera::main();
    if (!levelGrid || !camera || !Kind()) return false;
    int x = 0, y = 0;
    levelGrid->GetXY(camera->ScreenToWorldPoint(Input::mousePosition()), x, y);
    // The pointer may be off the board, so the position is validated before the cell is queried.
    if (!levelGrid->IsValidPosition(x, y) || levelGrid->IsEmpty(x, y)) return false;
    levelGrid->ChangeGemSO(x, y, Kind());
    return true;
}

void GemReplaceTester::Update() {
    if (Input::GetKeyDown(KeyCode::G)) ReplaceAtPointer();
}

void DevAidKeys::Update() {
    if (overlay && Input::GetKeyDown(KeyCode::F3)) overlay->Toggle();
    if (tester && Input::GetKeyDown(KeyCode::F4)) tester->NextKind();
}

}  // namespace Corvane
