/*
 * Waits a number of seconds in a coroutine, then calls the action; parameters are taken by value
 * to outlive the suspension.
 */
#include "services/RoutineExtension.h"

namespace Corvane {

Engine::RoutineHandle RoutineExtension::Delay(Engine::Component* owner, float time, std::function<void()> action) {
    return owner->StartRoutine(Delay(time, std::move(action)));
}

Engine::Routine RoutineExtension::Delay(float time, std::function<void()> action) {
    co_await Engine::WaitForSeconds{time};
    if (action) action();
}

}  // namespace Corvane
