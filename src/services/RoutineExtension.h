#pragma once
#include <functional>

#include "platform/core/GameObject.h"

namespace Corvane {

// A delayed call run as a timed routine.
class RoutineExtension {
public:
    // Starts the wait on `owner`; hiding or destroying the owner cancels the call.
    static Engine::RoutineHandle Delay(Engine::Component* owner, float time, std::function<void()> action);
    // Builds the same routine without starting it.
    static Engine::Routine Delay(float time, std::function<void()> action);
};

}  // namespace Corvane
