#pragma once
#include <memory>
#include <vector>

#include "board/GemGrid.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class GlimmerVisual;

// What GetLevelGridInfo reports: the gem cells split into colour and prop gems, and the top row used.
struct LevelGridInfo {
    std::vector<GemGridPosition*> gemGridPositionList;
    std::vector<GemGridPosition*> propsGemGridPositionList;
    int topY = 0;
};

// The board of a gem mode: owns the grid and every rule that reads or changes it.
// The visual layer is told only about new boards, removals and kind changes.
class BaseLevelGrid : public Engine::Component {
public:
    using CreateGemGridPositionFunc = GemGridSystem::Factory;

    struct Offset {
        int dx;
        int dy;
    };
    // Neighbour order of the group search: up, right, down, left.
    static constexpr Offset MOVE_DIRS[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

    // Raised after each single-cell removal.
    static Engine::Event<> OnAnyGemDestory;
    // Raised after each list removal with the list's size (also 0).
    static Engine::Event<int> OnGemBulkDestory;

    GlimmerVisual* glimmerVisual = nullptr;
    float cellSize = 4;
    float yOffset = -10;
    int gridWidth = 8;
    int gridHeight = 8;
    std::shared_ptr<GemGridSystem> grid;

    // Builds a new grid centred on x = 0 and y = yOffset; the old board's visuals play out.
    virtual void CreateLevelGrid(int width, int height, const CreateGemGridPositionFunc& CreateGemGridPosition);
    virtual int GetGridWidth() const { return gridWidth; }
    virtual int GetGridHeight() const { return gridHeight; }

    // Asks the visual layer to fly the current board in, row by row.
    void CreateGemGridVisualAsync();

    bool IsValidPosition(int x, int y) const;
    GemGridPosition* GetGemGridPosition(int x, int y) const;
    // Kind at (x, y); nullptr off the board or for an empty cell.
    const GemSO* GetGemSO(int x, int y) const;
    // Only for cells on the board.
    bool IsEmpty(int x, int y) const;
    void GetXY(Engine::Vector3 worldPosition, int& x, int& y) const;

    // The connected same-kind group containing (x, y), in depth-first visiting order.
    std::vector<GemGridPosition*> GetAllMatchGemGridPositions(int x, int y) const;
    void GetAllMatchGemGridPositions(std::vector<GemGridPosition*>& matchList, int x, int y) const;
    bool HasMatchableGems(int x, int y, int minCount) const;
    // True when no cell starts a group of at least matchLimitCount gems.
    bool IsOutOfMatch(int matchLimitCount) const;
    LevelGridInfo GetLevelGridInfo() const;
    std::vector<GemGridPosition*> GetNonEmptyGemGridPositionList() const;
    std::vector<GemGridPosition*> FindSameGemGridPositionList(const std::vector<const GemSO*>& gemSOArray) const;

    void DestoryGemGridPosition(const std::vector<GemGridPosition*>& gemGridPositionList);
    void DestoryGemGridPosition(GemGridPosition* gemGridPosition);
    // Gravity toward y = 0; true when a gem moved.
    bool FallGemsDownToEmptyPositions();
    // Packs non-empty columns against the left edge; true when a column moved.
    bool FallGemsMergeToEmptyPositions();
    // Packs the left half toward the middle from the left and the right half from the right.
    bool FallGemMergeToMiddlePosition();
    bool FallGemMergeToRightEmtpyPosition(int startX, int endX);
    bool FallGemMergeToLeftEmptyPosition(int startX, int endX);
    void MoveColumnToEmptyColumn(int x, int emptyX);
    // Replaces the gem at (x, y) by a new record of another kind.
    void ChangeGemSO(int x, int y, const GemSO* newGemSO);
    void SwapGemGridPositionGemGrid(GemGridPosition* leftGemGridPosition, GemGridPosition* rightGemGridPosition);

private:
    void SearchGroup(std::vector<GemGridPosition*>& matchList, std::vector<char>& inList, int x, int y) const;
    bool IsColumnEmpty(int x) const;
    void RemoveGem(GemGridPosition* cell);

    // Kept between group searches (several a tap), so that a search allocates nothing.
    mutable std::vector<char> searchMask_;
    mutable std::vector<GemGridPosition*> searchGroup_;
};

}  // namespace Corvane
