/*
 * Holds the palette and shape table of the block puzzle and converts colours between floats and
 * hex text. Both tables are built on first use and handed out by reference, so every caller reads
 * the same data. GameManager parses a palette entry with TryParseHtmlString for each new piece,
 * and the state dump goes the other way with ColorToRGBAHex.
 */
#include "block/BlockConstants.h"

#include <cmath>
#include <cstdio>

namespace Corvane {

const std::vector<std::string>& BlockConstants::COLORS() {
    static const std::vector<std::string> colors{"#E54E4E", "#25AD49", "#FFDC54", "#00DBD2",
                                                 "#725BFF", "#116DFF", "#FF7E31"};
    return colors;
}

const std::vector<BlockMatrix>& BlockConstants::blockTypes() {
    using M = std::vector<std::vector<int>>;
    // A shape's position here is its type index. The weight tables in DiffcultyController name
    // shapes by it (14 is the 3 × 3 square), so inserting or reordering entries changes what they
    // draw.
    static const std::vector<BlockMatrix> types{
        std::make_shared<const M>(M{{1}}),
        std::make_shared<const M>(M{{1, 1}}),
        std::make_shared<const M>(M{{1, 1, 1}}),
        std::make_shared<const M>(M{{1, 1, 1, 1}}),
        std::make_shared<const M>(M{{1, 1, 1, 1, 1}}),
        std::make_shared<const M>(M{{0, 1}, {1, 0}}),
        std::make_shared<const M>(M{{1, 1}, {0, 1}}),
        std::make_shared<const M>(M{{1, 1}, {1, 1}}),
        std::make_shared<const M>(M{{1, 1, 1, 1}, {1, 1, 1, 1}}),
        std::make_shared<const M>(M{{0, 1, 0}, {1, 1, 1}}),
        std::make_shared<const M>(M{{1, 1, 0}, {0, 1, 1}}),
        std::make_shared<const M>(M{{0, 1, 1}, {1, 1, 0}}),
        std::make_shared<const M>(M{{1, 0}, {1, 0}, {1, 1}}),
        std::make_shared<const M>(M{{0, 1}, {0, 1}, {1, 1}}),
        std::make_shared<const M>(M{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}),
        std::make_shared<const M>(M{{1, 1, 1}, {0, 0, 1}, {0, 0, 1}}),
        std::make_shared<const M>(M{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
    };
    return types;
}

int BlockConstants::BlockTypeCount() { return static_cast<int>(blockTypes().size()); }

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool TryParseHtmlString(const std::string& text, Engine::Color& out) {
    // Set first so that each early return leaves opaque black; the channels are gathered apart and
    // reach `out` when all digits are valid.
    out = Engine::Color::Black();
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {0, 0, 0, 1};
    // The length check leaves 3 or 4 whole pairs, so i + 1 stays inside the text; with 3, alpha
    // keeps its 1. "7E" gives 7 * 16 + 14 = 126, or 126 / 255 ≈ 0.494.
    for (size_t i = 1, ch = 0; i < text.size(); i += 2, ++ch) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[ch] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string ColorToRGBAHex(const Engine::Color& color) {
    auto byte = [](float v) {
        // lround takes halves away from zero: 0.5 gives 127.5, then 128, printed as "80".
        long b = std::lround(static_cast<double>(v) * 255.0);
        return static_cast<unsigned>(b < 0 ? 0 : (b > 255 ? 255 : b));
    };
    // Eight digits and the closing null.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    return buffer;
}

}  // namespace Corvane
