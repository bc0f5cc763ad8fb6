/*
 * Keeps one list of named reset functions, sorted on each add, so that running them is a walk from
 * front to back.
 */
#include "platform/core/ResetRegistry.h"

#include <algorithm>

namespace Engine {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
    int order;
};
// Built on first use: registrations run from other files' static initialisers.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

bool ResetRegistry::Add(const std::string& name, std::function<void()> reset, int order) {
    auto& entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it != entries.end()) {
        it->reset = std::move(reset);
        it->order = order;
    } else {
        entries.push_back({name, std::move(reset), order});
    }
    // Replacing an entry leaves it where it stood, so among equal orders it keeps its old turn.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return true;
}

void ResetRegistry::ResetAll() {
    // Walking a copy matters because a push_back would invalidate the loop's iterators; a reset
    // added meanwhile first runs at the next call.
    auto entries = Entries();  // a reset may register more
    for (auto& e : entries)
        if (e.reset) e.reset();
}

std::vector<std::string> ResetRegistry::Names() {
    std::vector<std::string> names;
    for (auto& e : Entries()) names.push_back(e.name);
    return names;
}

}  // namespace Engine
