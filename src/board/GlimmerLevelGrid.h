#pragma once
#include "board/BaseLevelGrid.h"

namespace Corvane {

// The classic mode's board: the shared rules, unchanged.
class GlimmerLevelGrid : public BaseLevelGrid {};

}  // namespace Corvane
