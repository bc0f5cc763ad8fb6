#pragma once
#include <string>

namespace Corvane {

// A prop kind; props are matched by the asset's identity, the name keys its stock and analytics.
struct PropsSO {
    std::string propsName;
};

}  // namespace Corvane
