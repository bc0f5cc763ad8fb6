#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Corvane {

// A piece shape: rows from the top, cells from the left, 1 = filled. Shared, never written to.
using BlockMatrix = std::shared_ptr<const std::vector<std::vector<int>>>;

// The fixed tables of the block-puzzle mode: the seven-colour palette and the seventeen shapes.
struct BlockConstants {
    static const std::vector<std::string>& COLORS();
    static const std::vector<BlockMatrix>& blockTypes();
    static int BlockTypeCount();
};

// Parses "#RRGGBB" or "#RRGGBBAA". On failure `out` becomes opaque black and false is returned.
bool TryParseHtmlString(const std::string& text, Engine::Color& out);
// The colour as eight upper-case hex digits RRGGBBAA (each channel × 255, rounded, clamped).
std::string ColorToRGBAHex(const Engine::Color& color);

}  // namespace Corvane
