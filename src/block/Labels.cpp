/*
 * Null-tolerant label writing, so callers can pass optional scene labels unchecked.
 */
#include "block/Labels.h"

#include "platform/core/UI.h"

namespace Corvane {

void SetLabelText(Engine::UI::Text* label, const std::string& value) {
    if (label) label->text = value;
}

}  // namespace Corvane
