#include "bench/AllocationCounter.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

// glibc's own entry points, which the interposed malloc family below forwards to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
// From <malloc.h>, which cannot be included beside the definitions below.
struct mallinfo2 {
    size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
};
struct mallinfo2 mallinfo2();
int malloc_trim(size_t pad);
}

namespace {
std::atomic<size_t> g_allocations{0};
std::atomic<size_t> g_mallocs{0};
std::atomic<pthread_t> g_countedThread{};
std::atomic<bool> g_counting{false};

inline void CountMalloc() {
    // Only the frame's thread: the save writer and the sound maker allocate on their own.
    if (g_counting.load(std::memory_order_relaxed) &&
        pthread_equal(pthread_self(), g_countedThread.load(std::memory_order_relaxed)))
        g_mallocs.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace Bench {
size_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
size_t MallocCount() { return g_mallocs.load(std::memory_order_relaxed); }
void CountMallocsHere() {
    g_countedThread.store(pthread_self());
    g_counting.store(true);
}
size_t HeapBytesInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks and mapped ones
}
void ReturnFreeHeapMemory() { malloc_trim(0); }
}  // namespace Bench

extern "C" {
void* malloc(size_t size) {
    CountMalloc();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    CountMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    CountMalloc();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
