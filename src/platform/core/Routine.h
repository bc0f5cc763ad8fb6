#pragma once
#include "platform/core/StdCompat.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

class Component;
struct RoutineEntry;

// Awaitables of a timed routine.
struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

// Resume: a nested routine started or finished, and the scheduler resumes `current` at once.
enum class RoutineWait { Running, Resume, Seconds, Frame, EndOfFrame, Done };

// Scheduler record of one started routine (internal).
struct RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost frame to resume
    RoutineWait wait = RoutineWait::Running;
    double resumeAt = 0;
    int64_t waitFrame = 0;
    bool running = false;
    bool cancelled = false;
};

// A resumable procedure: write member functions returning Routine and co_await
// WaitForSeconds{t}, NextFrame{}, EndOfFrame{} or another Routine. Take arguments by value.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Nesting hands control back to the scheduler instead of transferring it directly: the
    // browser's WebAssembly has no tail calls to make a direct transfer safe.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct WaitAwaiter {
        RoutineEntry* entry;
        RoutineWait kind;
        float seconds;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept;
        void await_resume() noexcept {}
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        RoutineEntry* entry = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        WaitAwaiter await_transform(WaitForSeconds w) { return {entry, RoutineWait::Seconds, w.seconds}; }
        WaitAwaiter await_transform(NextFrame) { return {entry, RoutineWait::Frame, 0}; }
        WaitAwaiter await_transform(EndOfFrame) { return {entry, RoutineWait::EndOfFrame, 0}; }
        NestedAwaiter await_transform(Routine&& r) { return {r.handle_}; }
        NestedAwaiter await_transform(Routine& r) { return {r.handle_}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine; stopping a finished one does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Engine
