#pragma once
#include <functional>
#include <vector>

namespace Corvane {

// Filled cells per row and per column of a piece matrix (the board preview reads them).
class GridCounter {
public:
    explicit GridCounter(std::function<bool(int, int)> isGridFilled) : isGridFilled(std::move(isGridFilled)) {}

    std::vector<int> RowCountArray;
    std::vector<int> ColumnCountArray;
    std::function<bool(int, int)> isGridFilled;

    int RowCount() const { return static_cast<int>(RowCountArray.size()); }
    int ColumnCount() const { return static_cast<int>(ColumnCountArray.size()); }

    void Init(int rowCount, int columnCoun);
    void UpdateRowCount();
    void UpdateColumnCount();
    // Counted afresh, not read from the arrays.
    int GetRowFilledCount(int row) const;
    int GetColumnFilledCount(int col) const;
};

}  // namespace Corvane
