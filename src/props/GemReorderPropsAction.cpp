/*
 * Sorts the gems of a 7 x 7 window by the names of their kinds. The window is a list of cells
 * whose order stays fixed, while a quicksort swaps the gems between them, so the smallest name
 * ends in the first listed cell. The tapped prop gem is first replaced by a normal kind found in
 * the window, or destroyed if there is none. The sort runs without a pause; the waits after it
 * give the exchange time to show.
 */
#include "props/GemReorderPropsAction.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "board/BaseLevelGrid.h"
#include "board/GemSO.h"

namespace Corvane {

namespace {
// Centre of the window along one axis: pushed in at both edges of a board `size` cells long.
int WindowCentre(int touch, int size) {
    // On a board 9 long, touch 1 gives centre 3 (cells 0 to 6), and touch 7 gives 7 - |7 - 9 + 4|
    // = 5 (cells 2 to 8). On a board shorter than 7 the window sticks out, and the area lookup
    // skips the cells outside.
    int centre = touch;
    if (touch - 3 < 0) centre = 3;
    if (touch + 3 >= size) centre -= std::abs(touch - size + 4);
    return centre;
}

// The cell must hold a gem.
const std::string& NameAt(const std::vector<GemGridPosition*>& list, int i) {
    return list[static_cast<size_t>(i)]->GetGemGrid()->GetGem()->name;
}
}  // namespace

// Letters decide first regardless of case, then length, then the first difference in case. So
// "Gem" comes before "gem2" by length, and "gem" before "Gem" by case.
int GemReorderPropsAction::CompareAssetNames(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    int caseOrder = 0;
    for (size_t i = 0; i < n; ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char could
        // give.
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb ? -1 : 1;
        // Lower case first, as a culture-aware comparison orders "a" before "A".
        if (caseOrder == 0 && ca != cb) caseOrder = std::islower(ca) ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return caseOrder;
}

void GemReorderPropsAction::OnEnable() {
    visualSub_ = OnReorderStart.Subscribe([this](GemGridPosition* cell) { SpawnVisual(reorderVisualTemplate, cell, reorderVisualTime); });
}

void GemReorderPropsAction::OnDisable() { visualSub_.Reset(); }

void GemReorderPropsAction::Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    ActionStart(grid, std::move(onComplete), true);
    StartRoutine(ExchangeGemGrid(x, y, true));
}

void GemReorderPropsAction::GemInteract(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    GemActionStart(grid, std::move(onComplete));
    StartRoutine(ExchangeGemGrid(x, y, false));
}

std::vector<GemGridPosition*> GemReorderPropsAction::GetPropsAreaGridPositionList(int touchX, int touchY) {
    const int cx = WindowCentre(touchX, levelGrid->GetGridWidth());
    const int cy = WindowCentre(touchY, levelGrid->GetGridHeight());
    std::vector<GemGridPosition*> list;
    // The tapped cell is skipped below and may be added again by ExchangeGemGrid, which makes 49
    // for a full window.
    list.reserve(49);
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
            if (x == touchX && y == touchY) continue;
            if (levelGrid->IsValidPosition(x, y) && !levelGrid->IsEmpty(x, y)) list.push_back(levelGrid->GetGemGridPosition(x, y));
        }
    return list;
}

GemGridPosition* GemReorderPropsAction::FindFirstNormalGemGridPosition(const std::vector<GemGridPosition*>& list) const {
    for (GemGridPosition* cell : list)
        if (!cell->GetGemGrid()->GetGem()->isProps) return cell;
    return nullptr;
}

void GemReorderPropsAction::SetGemExchange(const std::vector<GemGridPosition*>& list, bool isExchange) {
    for (GemGridPosition* cell : list)
        if (!cell->IsEmpty()) cell->GetGemGrid()->SetExchange(isExchange);
}

// Recurses into the left part and loops on the right. An empty list arrives with heigh -1 and ends
// at once.
void GemReorderPropsAction::QuickSortList(std::vector<GemGridPosition*>& list, int low, int heigh) {
    while (low < heigh) {
        const int p = Partition(list, low, heigh);
        QuickSortList(list, low, p - 1);
        low = p + 1;
    }
}

int GemReorderPropsAction::Partition(std::vector<GemGridPosition*>& list, int low, int high) {
    // The names live in the gem kinds, so the reference stays good while the gems move.
    const std::string& pivot = NameAt(list, high);
    int i = low - 1;
    // Gems named before the pivot gather at the front. For c, a, b the pivot is b: a swaps with c,
    // then b swaps with c, giving a, b, c and the returned index 1.
    for (int j = low; j < high; ++j)
        if (CompareAssetNames(NameAt(list, j), pivot) < 0) Swap(list, ++i, j);
    Swap(list, i + 1, high);
    return i + 1;
}

void GemReorderPropsAction::Swap(std::vector<GemGridPosition*>& list, int i, int j) {
    levelGrid->SwapGemGridPositionGemGrid(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
}

Engine::Routine GemReorderPropsAction::ExchangeGemGrid(int x, int y, bool changeGem) {
    if (changeGem) co_await ChangeGemSO(x, y, gemSO, changeGemDelayTime);
    std::vector<GemGridPosition*> list = GetPropsAreaGridPositionList(x, y);
    GemGridPosition* tapped = levelGrid->GetGemGridPosition(x, y);
    if (GemGridPosition* normal = FindFirstNormalGemGridPosition(list)) {
        levelGrid->ChangeGemSO(x, y, normal->GetGemGrid()->GetGem());
        // Added last, so the tapped cell receives the gem whose name sorts last.
        list.push_back(tapped);
    } else {
        // A destroyed cell stays out of the list, since the sort reads a gem from each entry.
        levelGrid->DestoryGemGridPosition(tapped);
    }
    // Marked before the first swap and unmarked only after exchangeTime, so the mark covers the
    // whole exchange.
    SetGemExchange(list, true);
    OnReorderStart.Raise(tapped);
    QuickSortList(list, 0, static_cast<int>(list.size()) - 1);
    co_await Engine::WaitForSeconds{exchangeTime};
    SetGemExchange(list, false);
    co_await Engine::WaitForSeconds{timeAfterExchange};
    ActionComplete();
}

}  // namespace Corvane
