#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace Corvane {

// One table of the shape draw: its weight and the shapes it offers (repeats count double).
struct WeightTable {
    int Weight = 0;
    std::vector<int> TypeIndices;
};

// The two-stage weighted draw of a new piece's shape: first a table by weight, then an entry.
class DiffcultyController : public Engine::Component {
public:
    std::vector<WeightTable> TableArray = DefaultTables();

    static std::vector<WeightTable> DefaultTables();

    // The placement count and filled cells are accepted for future tuning; the draw ignores them.
    int Roll(int step, int fillCount);
    int Roll(const WeightTable& table);
    // The first table whose running weight total exceeds `weight`; the first table when none does.
    const WeightTable& LookUpTableValue(int weight) const;
};

}  // namespace Corvane
