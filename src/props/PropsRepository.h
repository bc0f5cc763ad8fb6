#pragma once
#include <string>

#include "platform/core/Event.h"
#include "props/PropsSO.h"

namespace Corvane {

// The prop stocks, one integer per prop kind in the preference store under "props_<propsName>".
// A missing key reads 0, so every prop starts empty. Every write is saved at once.
class PropsRepository {
public:
    static PropsRepository& Instance();

    // Raised after each stock write with the kind written.
    Engine::Event<const PropsSO*> OnPropsCountChange;

    static std::string GetPropsKey(const PropsSO* propsSO) { return "props_" + propsSO->propsName; }
    int GetPropsCount(const PropsSO* propsSO) const;
    // A negative count is dropped: nothing is written and nothing raised.
    void SetPropsCount(const PropsSO* propsSO, int count);
};

}  // namespace Corvane
