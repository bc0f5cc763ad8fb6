/*
 * Moves control between nested coroutines by symmetric transfer while keeping the scheduler entry
 * pointed at the innermost one. A child starts at once, and its parent resumes when it finishes.
 */
#include "platform/Routine.h"

#include "platform/Time.h"

namespace Engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // Retarget the entry before resuming the parent, since the finished child cannot be
        // resumed again.
        if (p.entry) p.entry->current = p.continuation;
        return p.continuation;
    }
    if (p.entry) p.entry->wait = RoutineWait::Done;
    return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    entry->current = h;
    entry->wait = kind;
    entry->waitFrame = Time::frameCount;
    entry->resumeAt = Time::time + static_cast<double>(seconds);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.continuation = parent;
    cp.entry = parent.promise().entry;
    if (cp.entry) cp.entry->current = child;
    return child;
}

}  // namespace Engine
