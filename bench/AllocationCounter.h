#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>

namespace Bench {

// Counts heap allocations made through operator new in this process.
size_t AllocationCount();

// Counts every malloc, calloc and realloc made by the thread that last called CountMallocsHere,
// the libraries' (SDL's) included: the bench binary puts its own malloc in front of the C library's.
size_t MallocCount();
void CountMallocsHere();

// The bytes the C library's heap holds in use (every thread's arenas), and a call that gives the
// heap's free pages back to the system (glibc's malloc_trim).
size_t HeapBytesInUse();
void ReturnFreeHeapMemory();

// Reports the allocations per iteration made while it is alive.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    void Report(benchmark::State& state) const {
        double n = static_cast<double>(AllocationCount() - start_);
        state.counters["allocs/iter"] = benchmark::Counter(n / static_cast<double>(state.iterations()));
    }

private:
    size_t start_;
};

}  // namespace Bench
