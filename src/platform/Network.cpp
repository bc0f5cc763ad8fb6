/*
 * A process-wide reachability flag, atomic so that different threads can set and read it.
 */
#include "platform/Network.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<bool> g_reachable{true};
}

bool Network::IsReachable() { return g_reachable.load(); }
void Network::SetReachable(bool reachable) { g_reachable.store(reachable); }

}  // namespace Engine
