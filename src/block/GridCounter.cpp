/*
 * Counts filled cells per row and column by asking the isGridFilled callback about each cell, and
 * keeps the totals in two arrays whose lengths also serve as the matrix size.
 */
#include "block/GridCounter.h"

namespace Corvane {

// Both arrays are sized before either count, since a row count loops over ColumnCount() and would
// otherwise use the old width; negative sizes become 0.
void GridCounter::Init(int rowCount, int columnCoun) {
    RowCountArray.assign(static_cast<size_t>(rowCount < 0 ? 0 : rowCount), 0);
    ColumnCountArray.assign(static_cast<size_t>(columnCoun < 0 ? 0 : columnCoun), 0);
    UpdateRowCount();
    UpdateColumnCount();
}

void GridCounter::UpdateRowCount() {
    for (int r = 0; r < RowCount(); ++r) RowCountArray[static_cast<size_t>(r)] = GetRowFilledCount(r);
}

void GridCounter::UpdateColumnCount() {
    for (int c = 0; c < ColumnCount(); ++c) ColumnCountArray[static_cast<size_t>(c)] = GetColumnFilledCount(c);
}

int GridCounter::GetRowFilledCount(int row) const {
    int n = 0;
    for (int c = 0; c < ColumnCount(); ++c) n += isGridFilled(row, c) ? 1 : 0;
    return n;
}

int GridCounter::GetColumnFilledCount(int col) const {
    int n = 0;
    for (int r = 0; r < RowCount(); ++r) n += isGridFilled(r, col) ? 1 : 0;
    return n;
}

}  // namespace Corvane
