/*
 * Records in the routine's shared entry which coroutine handle continues next and on what
 * condition; nothing is resumed here, that is left to the scheduler.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace Engine {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (!p.entry) return;
    if (p.continuation) {
        // The finished child's parent becomes current again.
        p.entry->current = p.continuation;
        p.entry->wait = RoutineWait::Resume;
        return;
    }
    p.entry->wait = RoutineWait::Done;
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    entry->current = h;
    entry->wait = kind;
    entry->waitFrame = Time::frameCount;
    entry->resumeAt = Time::time + static_cast<double>(seconds);
}

void Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.continuation = parent;
    // Sharing the parent's entry makes waits inside the child suspend the whole chain.
    cp.entry = parent.promise().entry;
    if (!cp.entry) return;
    cp.entry->current = child;
    cp.entry->wait = RoutineWait::Resume;
}

}  // namespace Engine
