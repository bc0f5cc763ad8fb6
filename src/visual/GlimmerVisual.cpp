/*
 * Keeps one visual per gem record for a board, as children of this object. The board's calls
 * create, replace and remove visuals through the map, while a routine fills in a new board row by
 * row. A visual leaves the map as soon as its removal starts, but stays a child until its object
 * is destroyed. Separately, while a dialog covers part of the screen, each update looks for
 * changes that could alter which gems are hidden and then passes the result to their animators.
 */
#include "visual/GlimmerVisual.h"

#include <algorithm>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Motion.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "visual/GemGridVisual.h"

namespace Corvane {

void GlimmerVisual::OnEnable() {
    coverSub_ = Engine::UI::ModalPanel::OnCoverChanged.Subscribe([this] { DialogsChanged(); });
    // Runs once by hand, because a dialog may already be open when the layer is enabled.
    DialogsChanged();
}

void GlimmerVisual::OnDisable() {
    coverSub_.Reset();
    // Without this, animators hidden at this moment would stay so, as the layer no longer hears of
    // dialogs closing.
    ShowAll();
}

void GlimmerVisual::DialogsChanged() {
    if (!Engine::UI::ModalPanel::HiddenScreenRects(hiddenRects_)) {
        ShowAll();
        Rest();  // nothing to look at until a dialog opens
        return;
    }
    Wake();
    CheckHidden();
}

void GlimmerVisual::Update() {
    // A dialog that pops in grows over the board, and gems under it may glide or change.
    if (!Engine::UI::ModalPanel::HiddenScreenRects(hiddenRects_)) return DialogsChanged();
    auto same = [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    if (recheck_ || GemGrid::changes != checkedChanges_ ||
        !std::equal(hiddenRects_.begin(), hiddenRects_.end(), checkedRects_.begin(), checkedRects_.end(), same))
        CheckHidden();
}

void GlimmerVisual::CheckHidden() {
    // The rectangles and the change count are noted before looking, so that Update can tell
    // whether anything differs from what this check saw.
    checkedRects_ = hiddenRects_;
    checkedChanges_ = GemGrid::changes;
    recheck_ = false;
    const Engine::Camera* camera = Engine::Camera::main();
    for (Engine::Transform* child : transform().children()) {
        auto* visual = child->gameObject()->GetComponent<GemGridVisual>();
        if (!visual || !visual->animator) continue;
        // A glide changes a gem's place without raising the change count, so one moving gem keeps
        // the checks going each frame, up to the first check that finds all of them still.
        recheck_ = recheck_ || visual->isMoving;
        bool hidden = false;
        if (camera && visual->spriteRenderer) {
            // Room for the largest pose: swollen by a fifth, turned any way.
            const Engine::Vector2 size = visual->spriteRenderer->size;
            // A square of side 1 has a half diagonal of 0.707, and 1.18 times that is 0.834, so
            // 0.85 covers the gem at any angle. The division turns world units into pixels.
            const float radius = 0.85f * std::max(size.x, size.y) / camera->UnitsPerPixel();
            const Engine::Vector3 c = camera->WorldToScreenPoint(visual->transform().position());
            // The gem has to fit inside a single rectangle; one covered by two rectangles together
            // still counts as visible.
            for (const Engine::Rect& r : hiddenRects_)
                hidden = hidden || (c.x - radius >= r.x && c.x + radius <= r.x + r.width && c.y - radius >= r.y &&
                                    c.y + radius <= r.y + r.height);
        }
        visual->animator->SetHidden(hidden);
    }
}

void GlimmerVisual::ShowAll() {
    checkedRects_.clear();
    for (Engine::Transform* child : transform().children())
        if (auto* visual = child->gameObject()->GetComponent<GemGridVisual>(); visual && visual->animator)
            visual->animator->SetHidden(false);
}

GemGridVisual* GlimmerVisual::Adopt(GemGridVisual* visual) {
    if (visual) recheck_ = true;
    return visual;
}

void GlimmerVisual::StopBuildUp() {
    if (buildRoutine_) StopRoutine(buildRoutine_);
    buildRoutine_ = {};
    building_ = false;
}

void GlimmerVisual::ResetVisualMap() {
    StopBuildUp();
    // The map is emptied before the removals start, so a lookup made meanwhile finds none of the
    // departing visuals.
    auto map = std::move(gemGridVisualMap);
    gemGridVisualMap.clear();
    for (auto& [gem, visual] : map)
        if (visual && !visual->IsDestroyed()) visual->SetDestorying(false);
}

void GlimmerVisual::CreateGemGridVisualAsync(std::shared_ptr<GemGridSystem> grid) {
    Clear();
    // An earlier build-up still waiting between rows would otherwise go on adding its gems to the
    // new board.
    StopBuildUp();
    if (!grid) return;
    building_ = true;
    buildRoutine_ = StartRoutine(BuildGemGridVisuals(std::move(grid)));
}

// The grid is taken by value so that the routine keeps it alive across its waits.
Engine::Routine GlimmerVisual::BuildGemGridVisuals(std::shared_ptr<GemGridSystem> grid) {
    const int width = grid->GetWidth();
    const int height = grid->GetHeight();
    // Read once, so one board never mixes two kinds of fly-in.
    const float xOffset = Engine::Motion::Distance(gemStartXOffset);
    const float yOffset = Engine::Motion::Distance(gemGridStartYOffset);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            GemGridPosition* cell = grid->GetGridObject(x, y);
            if (cell->IsEmpty()) continue;
            const std::shared_ptr<GemGrid>& gem = cell->GetGemGrid();
            // With 8 columns and a spread of 1, column 0 starts 4 to the left, column 4 straight
            // above its cell and column 7 3 to the right.
            Engine::Vector3 offset{(static_cast<float>(x) - static_cast<float>(width) / 2.f) * xOffset, yOffset, 0};
            if (GemGridVisual* visual = Adopt(GemGridVisual::CreateGemGridVisual(gemTemplate, gem, &transform(), offset)))
                gemGridVisualMap[gem.get()] = visual;
        }
        // The wait also follows the last row, so a board of 10 rows counts as building for about a
        // second.
        co_await Engine::WaitForSeconds{createGemGridVisualRowTimeInterval};
    }
    building_ = false;
}

void GlimmerVisual::Clear() {
    // Loops over a copy, so destroying a child cannot disturb the list being walked.
    std::vector<Engine::Transform*> children = transform().children();
    for (Engine::Transform* child : children) Engine::Destroy(child->gameObject());
    gemGridVisualMap.clear();
}

void GlimmerVisual::RemoveGemGrid(const std::shared_ptr<GemGrid>& gemGrid, bool animation) {
    auto it = gemGridVisualMap.find(gemGrid.get());
    if (it == gemGridVisualMap.end()) return;
    GemGridVisual* visual = it->second;
    gemGridVisualMap.erase(it);
    if (visual && !visual->IsDestroyed()) visual->SetDestorying(animation);
}

void GlimmerVisual::ChangeGemGrid(const std::shared_ptr<GemGrid>& oldGemGrid,
                                  const std::shared_ptr<GemGrid>& newGemGrid) {
    // Removal comes first: if both arguments were the same record, the other order would remove
    // the visual just inserted.
    RemoveGemGrid(oldGemGrid, false);
    InsertGemGrid(newGemGrid, Engine::Vector3::zero());
}

GemGridVisual* GlimmerVisual::InsertGemGrid(const std::shared_ptr<GemGrid>& gemGrid, Engine::Vector3 startOffset) {
    const Engine::Prefab& visualTemplate = GetGemVisualTemplate(gemGrid->GetGem());
    GemGridVisual* visual = Adopt(GemGridVisual::CreateGemGridVisual(visualTemplate, gemGrid, &transform(), startOffset));
    if (!visual) return nullptr;
    visual->ApplyInsertAnimation();
    gemGridVisualMap[gemGrid.get()] = visual;
    return visual;
}

GemGridVisual* GlimmerVisual::GetGemGridVisual(const GemGrid* gemGrid) const {
    auto it = gemGridVisualMap.find(gemGrid);
    return it == gemGridVisualMap.end() ? nullptr : it->second;
}

void GlimmerVisual::SetGemGridVisual(const GemGrid* gemGrid, GemGridVisual* visual) { gemGridVisualMap[gemGrid] = visual; }

const Engine::Prefab& GlimmerVisual::GetGemVisualTemplate(const GemSO* gemSO) const {
    // Both the pointer and the template behind it are checked, since a kind may point to an empty
    // one. The result is a reference, so it has to be used while the kind and this layer exist.
    if (gemSO && gemSO->visualTemplate && *gemSO->visualTemplate) return *gemSO->visualTemplate;
    return gemTemplate;
}

}  // namespace Corvane
