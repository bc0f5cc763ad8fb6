/*
 * One atomic flag, true at start, that threads can read and set without a lock; the hook given to
 * ResetRegistry sets it back to true.
 */
#include "platform/core/Network.h"

#include <atomic>

#include "platform/core/ResetRegistry.h"

namespace Engine {
namespace {
std::atomic<bool> g_reachable{true};
[[maybe_unused]] const bool kNetworkResetRegistered = ResetRegistry::Add("Network", [] { Network::SetReachable(true); });
}  // namespace

bool Network::IsReachable() { return g_reachable.load(); }
void Network::SetReachable(bool reachable) { g_reachable.store(reachable); }

}  // namespace Engine
