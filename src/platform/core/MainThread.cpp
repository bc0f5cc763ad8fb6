/*
 * A mutex-guarded list of callbacks, filled from other threads and drained as one batch in posting
 * order.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_tasks;
}  // namespace

void MainThread::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        // Swapping the list out keeps the lock short: tasks run after it is released, so one that
        // calls Post does not deadlock.
        batch.swap(g_tasks);
    }
    for (auto& task : batch) task();
}

std::size_t MainThread::PendingCount() {
    std::lock_guard lock(g_mutex);
    return g_tasks.size();
}

void MainThread::Clear() {
    std::lock_guard lock(g_mutex);
    g_tasks.clear();
}

}  // namespace Engine
