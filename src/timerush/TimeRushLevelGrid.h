#pragma once
#include <memory>
#include <vector>

#include "board/BaseLevelGrid.h"
#include "platform/core/Event.h"

namespace Corvane {

class TimeRushGridVisual;

// The rising board: the shared rules plus a growth row beneath row 0 that fills left to right
// and, once full, pushes every column up one cell. A gem pushed out of a full column is lost.
class TimeRushLevelGrid : public BaseLevelGrid {
public:
    struct OnMoveGridUpCompleteEventArgs {
        // Entry x: the gem pushed out above the top of column x, or null.
        std::vector<std::shared_ptr<GemGrid>> topGemGridArray;
        bool isOverflow = false;
        int topY = 0;  // the highest row a gem was placed in by the push
    };

    static Engine::Event<TimeRushLevelGrid*> OnLevelCreated;
    Engine::Event<const OnMoveGridUpCompleteEventArgs&> OnMoveGridUpComplete;

    TimeRushGridVisual* timeRushGridVisual = nullptr;  // scene data
    std::shared_ptr<GemGridSystem> growupGrid;

    void CreateLevelGrid(int width, int height, const CreateGemGridPositionFunc& CreateGemGridPosition) override;
    // Fresh visuals for a new game: the board flies in, the growth row starts empty.
    void SetupGameStart();
    void ResetGrowupGemGridPosition();
    bool IsGrowupGridFull() const;
    // Puts a gem into the leftmost empty growth cell; nothing when the row is full.
    void GrowupGemGrid(const GemSO* gemSO);
    // Pushes every column up one cell; the growth row becomes row 0. Needs a full growth row.
    void MoveGridUp();
    static bool HasGemGridNotEmpty(const std::vector<std::shared_ptr<GemGrid>>& gemGridArray);
    // Marks the top overflowCount rows and unmarks the others.
    void SetOverflow(int overflowCount);
    void ClearOverflow();
    bool IsTopRowEmpty() const;
    // Centre of the growth row.
    Engine::Vector3 GetOrigin() const;
    float GetCellSize() const { return cellSize; }
    int GetGridWidth() const override { return gridWidth; }
    // The board's rows plus the growth row.
    int GetGridHeight() const override { return gridHeight + 1; }
};

}  // namespace Corvane
