#include "block/Labels.h"

namespace Corvane {

void SetLabelText(Engine::Text* /*label*/, const std::string& /*value*/) {}

}  // namespace Corvane
