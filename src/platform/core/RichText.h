#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

// Where a text block sits in its box, as in the usual nine-way anchor.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class FontStyle { Normal, Bold };

// A stretch of text drawn in one colour; no colour means the label's own colour.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

// Splits `text` at the colour tags `<color #RRGGBB>…</color>` and `<color=#RRGGBB>…</color>`
// (an alpha byte #RRGGBBAA is accepted too; tags nest). A tag that is malformed, an opening tag
// that is never closed and a closing tag with no opening one stay in the text as written.
std::vector<TextRun> ParseColorTags(const std::string& text);

// The text without its (well-formed) colour tags.
std::string StripColorTags(const std::string& text);

}  // namespace Engine
