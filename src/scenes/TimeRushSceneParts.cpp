/*
 * Reports the running Time Rush game as JSON. While enabled, the component counts grid pushes
 * through an event subscription and starts again from zero when a level grid is created.
 * WriteState reads the rest on demand from the manager, the action AI, the growup AI and the
 * repository. Absent objects give default values, so the top-level keys are there in either case.
 */
#include "scenes/TimeRushSceneParts.h"

#include "content/GemSO.h"
#include "scenes/GemModeScene.h"
#include "timerush/GrowupAI.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushManager.h"
#include "timerush/TimeRushMission.h"
#include "timerush/TimeRushRepository.h"

namespace Corvane {

namespace {

// Gives JSON null for a missing cell, an empty one or one without a gem, so a row keeps one entry
// per column.
nlohmann::json KindName(const GemGridPosition* cell) {
    if (!cell || cell->IsEmpty() || !cell->GetGemGrid()->GetGem()) return nullptr;
    return cell->GetGemGrid()->GetGem()->name;
}

}  // namespace

void TimeRushStateDump::OnEnable() {
    // Without an action AI or a grid at this moment there is no push subscription, and the count
    // stays where it is.
    if (TimeRushLevelGrid* grid = actionAI ? actionAI->GetLevelGrid() : nullptr)
        pushSub_ = grid->OnMoveGridUpComplete.Subscribe([this](const auto&) { ++pushes_; });
    levelSub_ = TimeRushLevelGrid::OnLevelCreated.Subscribe([this](TimeRushLevelGrid*) { pushes_ = 0; });
}

// Both handlers capture this, so the subscriptions must not outlive the enabled state.
void TimeRushStateDump::OnDisable() {
    pushSub_.Reset();
    levelSub_.Reset();
}

void TimeRushStateDump::WriteState(nlohmann::json& root) const {
    nlohmann::json rush;
    rush["pushes"] = pushes_;
    rush["stage"] = manager ? manager->level : 0;
    rush["stageScore"] = manager ? manager->score : 0;
    // The target comes from the level asset, so the mission is asked only once it has one.
    rush["targetScore"] = manager && manager->mission && manager->mission->levelSO ? manager->mission->GetTargetScore() : 0;
    rush["score"] = manager ? manager->GetTotalScore() : 0;
    rush["bestScore"] = TimeRushRepository::Instance().GetBestScore();
    rush["overflowCount"] = actionAI ? actionAI->overflowCount : 0;
    rush["state"] = actionAI ? TimeRushActionAI::StateName(actionAI->state) : "Busy";
    rush["growthInterval"] = growupAI ? growupAI->addGemGridTimeMax : 0.f;
    nlohmann::json board = nlohmann::json::object();
    nlohmann::json growth = nlohmann::json::array();
    TimeRushLevelGrid* grid = actionAI ? actionAI->GetLevelGrid() : nullptr;
    if (grid && grid->grid) {
        const int width = grid->gridWidth, height = grid->gridHeight;
        board["width"] = width;
        board["height"] = height;
        nlohmann::json cells = nlohmann::json::array();
        int overflowRows = 0;
        for (int y = 0; y < height; ++y) {
            nlohmann::json row = nlohmann::json::array();
            // A row counts only if all its cells are marked: six marked cells out of seven add
            // nothing. Starting from width > 0 keeps a row without cells from counting.
            bool marked = width > 0;
            for (int x = 0; x < width; ++x) {
                const GemGridPosition* cell = grid->GetGemGridPosition(x, y);
                row.push_back(KindName(cell));
                marked = marked && cell->IsOverflow();
            }
            overflowRows += marked ? 1 : 0;
            // Rows go in from y = 0 upwards, so a reader finds a cell as cells[y][x].
            cells.push_back(row);
        }
        board["cells"] = cells;
        board["overflowRows"] = overflowRows;
        WriteBoardPlacement(board, *grid);
        if (grid->growupGrid)
            for (int x = 0; x < grid->growupGrid->GetWidth(); ++x) growth.push_back(KindName(grid->growupGrid->GetGridObject(x, 0)));
    }
    rush["board"] = board;
    rush["growth"] = growth;
    root["timerush"] = rush;
}

}  // namespace Corvane
