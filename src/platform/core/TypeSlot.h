#pragma once
#include <cstddef>

namespace Engine {

// A small number per type, handed out on first use: an index for per-type caches that needs
// no hashing of type names (the component registry, the lookups kept by each object).
size_t NextTypeSlot();
template <class T>
size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
}

}  // namespace Engine
