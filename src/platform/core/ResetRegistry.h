#pragma once
// Every class-wide instance (the world, input, the service slots, the facades, the repositories)
// registers how it returns to its start state; a test fixture calls ResetAll once instead of
// resetting each by hand. Register from the instance's own .cpp:
//   const bool kResetRegistry.hResetRegistered = Engine::ResetRegistry::Add("Audio", [] { Audio::ResetForTests(); });
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class ResetRegistry {
public:
    // Runs before the others: the world, whose objects may still call the services as they go.
    static constexpr int kFirst = 0;
    static constexpr int kDefault = 100;

    // Adds `reset` under `name` (a name added again replaces its reset); lower `order` runs first,
    // equal orders in the order they were added. Returns true, to initialise a static with.
    static bool Add(const std::string& name, std::function<void()> reset, int order = kDefault);
    static void ResetAll();
    static std::vector<std::string> Names();
};

}  // namespace Engine
