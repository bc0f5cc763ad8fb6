/*
 * Routes vibration requests to one shared, replaceable IHaptics object, gives the slot a factory
 * for a do-nothing implementation, and runs Init at most once between resets.
 */
#include "platform/core/Haptics.h"

#include "platform/core/ResetRegistry.h"
#include "platform/core/ServiceSlot.h"

namespace Engine {
namespace {
class SilentHaptics : public IHaptics {
public:
    void Init() override {}
    void Vibrate(int) override {}
};
ServiceSlot<IHaptics>& HapticsSlot() {
    static ServiceSlot<IHaptics> slot{[] { return std::make_unique<SilentHaptics>(); }};
    return slot;
}
bool g_hapticsInitialised = false;
[[maybe_unused]] const bool kHapticsResetRegistered = ResetRegistry::Add("Haptics", [] { Haptics::ResetForTests(); });
}  // namespace

IHaptics& Haptics::Get() { return HapticsSlot().Get(); }
void Haptics::Set(std::unique_ptr<IHaptics> haptics) { HapticsSlot().Set(std::move(haptics)); }
bool Haptics::IsInitialised() { return g_hapticsInitialised; }
void Haptics::Init() {
    if (g_hapticsInitialised) return;
    // Set before the call, so a backend whose Init calls back into Haptics::Init returns at once
    // instead of recursing.
    g_hapticsInitialised = true;
    Get().Init();
}
void Haptics::ResetForTests() {
    HapticsSlot().Set(nullptr);
    g_hapticsInitialised = false;
}

}  // namespace Engine
