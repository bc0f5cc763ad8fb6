#pragma once
#include <string>

namespace Engine {
class Text;
}

namespace Corvane {

// Writes a label's text; a missing label is skipped.
void SetLabelText(Engine::Text* label, const std::string& value);

}  // namespace Corvane
