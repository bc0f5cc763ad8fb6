#pragma once
#include <cstddef>
#include <functional>

namespace Engine {

// Work handed to the frame loop from other threads (an SDK's asynchronous completion, say).
// The world runs the queue once per frame, before the components start and update.
class MainThread {
public:
    // Safe from any thread.
    static void Post(std::function<void()> task);
    // Runs the tasks queued so far; tasks they post wait for the next call. Main thread only.
    static void RunPending();
    static std::size_t PendingCount();
    static void Clear();

    // False in the browser build, which runs on one thread: work meant for a worker runs inline.
#ifdef __EMSCRIPTEN__
    static constexpr bool workersAvailable = false;
#else
    static constexpr bool workersAvailable = true;
#endif
};

}  // namespace Engine
