#include "visual/GlimmerVisual.h"

#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Motion.h"
#include "platform/core/UI.h"
#include "visual/GemGridVisual.h"

namespace Corvane {

void GlimmerVisual::OnEnable() {
    coverSub_ = Engine::UI::ModalPanel::OnCoverChanged.Subscribe([this] { SetHidden(Engine::UI::ModalPanel::AnyCovering()); });
    SetHidden(Engine::UI::ModalPanel::AnyCovering());
}

void GlimmerVisual::OnDisable() {
    coverSub_.Reset();
    SetHidden(false);
}

void GlimmerVisual::SetHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    for (Engine::Transform* child : transform().children())
        if (auto* visual = child->gameObject()->GetComponent<GemGridVisual>(); visual && visual->animator)
            visual->animator->SetHidden(hidden);
}

GemGridVisual* GlimmerVisual::Adopt(GemGridVisual* visual) {
    if (visual && visual->animator && hidden_) visual->animator->SetHidden(true);
    return visual;
}

void GlimmerVisual::StopBuildUp() {
    if (buildRoutine_) StopRoutine(buildRoutine_);
    buildRoutine_ = {};
    building_ = false;
}

void GlimmerVisual::ResetVisualMap() {
    StopBuildUp();
    auto map = std::move(gemGridVisualMap);
    gemGridVisualMap.clear();
    for (auto& [gem, visual] : map)
        if (visual && !visual->IsDestroyed()) visual->SetDestorying(false);
}

void GlimmerVisual::CreateGemGridVisualAsync(std::shared_ptr<GemGridSystem> grid) {
    Clear();
    StopBuildUp();
    if (!grid) return;
    building_ = true;
    buildRoutine_ = StartRoutine(BuildGemGridVisuals(std::move(grid)));
}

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
            Engine::Vector3 offset{(static_cast<float>(x) - static_cast<float>(width) / 2.f) * xOffset, yOffset, 0};
            if (GemGridVisual* visual = Adopt(GemGridVisual::CreateGemGridVisual(gemTemplate, gem, &transform(), offset)))
                gemGridVisualMap[gem.get()] = visual;
        }
        co_await Engine::WaitForSeconds{createGemGridVisualRowTimeInterval};
    }
    building_ = false;
}

void GlimmerVisual::Clear() {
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
    if (gemSO && gemSO->visualTemplate && *gemSO->visualTemplate) return *gemSO->visualTemplate;
    return gemTemplate;
}

}  // namespace Corvane
