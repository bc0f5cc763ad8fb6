#pragma once
#include <string>

namespace Engine::UI {
class Text;
}

namespace Corvane {

// Writes a label's text; a missing label is skipped.
void SetLabelText(Engine::UI::Text* label, const std::string& value);

}  // namespace Corvane
