/*
 * Draws the type index of a new piece in two stages: the table weights choose a table, then each
 * entry in it has an equal chance. GameManager calls the two-argument Roll for every random piece.
 */
#include "block/DiffcultyController.h"

#include "platform/core/Random.h"

namespace Corvane {

std::vector<WeightTable> DiffcultyController::DefaultTables() {
    return {
        {50, {2, 3, 7, 14, 15}},
        {10, {1, 6, 8, 11, 12, 13}},
        {5, {0, 5, 9, 10, 16, 5}},
    };
}

int DiffcultyController::Roll(int /*step*/, int /*fillCount*/) {
    if (TableArray.empty()) return 0;
    // Negative weights count as 0 here and in LookUpTableValue; the two sums must agree or the
    // odds shift.
    int total = 0;
    for (const auto& t : TableArray) total += t.Weight > 0 ? t.Weight : 0;
    int r = total > 0 ? Engine::Random::Range(0, total) : 0;
    return Roll(LookUpTableValue(r));
}

int DiffcultyController::Roll(const WeightTable& table) {
    if (table.TypeIndices.empty()) return 0;
    int i = Engine::Random::Range(0, static_cast<int>(table.TypeIndices.size()));
    return table.TypeIndices[static_cast<size_t>(i)];
}

const WeightTable& DiffcultyController::LookUpTableValue(int weight) const {
    static const WeightTable empty;
    if (TableArray.empty()) return empty;
    int running = 0;
    for (const auto& t : TableArray) {
        running += t.Weight > 0 ? t.Weight : 0;
        // With weights 50, 10 and 5, r runs from 0 to 64: 55 passes the first table (50) and stops
        // at the second (60).
        if (running > weight) return t;
    }
    return TableArray[0];
}

}  // namespace Corvane
