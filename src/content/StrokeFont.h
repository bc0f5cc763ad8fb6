#pragma once
#include <string>

#include "content/Raster.h"

namespace Corvane::Art {

// A bold, rounded capital-letter font made of strokes, so titles and praise words can be drawn
// as shapes (outlined, gradient-filled) without any font file. Knows A-Z, 0-9, space and "!+-.?".
// Letters it does not know are drawn as a blank.
struct StrokeText {
    // The shape of `text`, centred on `centre`, capitals `capHeight` pixels tall.
    static Sdf Shape(const std::string& text, Vector2 centre, float capHeight, float strokeWidth);
    // Width in pixels of `text` at that size (stroke ends included).
    static float Width(const std::string& text, float capHeight, float strokeWidth);
};

}  // namespace Corvane::Art
