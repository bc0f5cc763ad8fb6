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
ServiceSlot<IHaptics>& Slot() {
    static ServiceSlot<IHaptics> slot{[] { return std::make_unique<SilentHaptics>(); }};
    return slot;
}
bool g_initialised = false;
[[maybe_unused]] const bool kRegistered = ResetRegistry::Add("Haptics", [] { Haptics::ResetForTests(); });
}  // namespace

IHaptics& Haptics::Get() { return Slot().Get(); }
void Haptics::Set(std::unique_ptr<IHaptics> haptics) { Slot().Set(std::move(haptics)); }
bool Haptics::IsInitialised() { return g_initialised; }
void Haptics::Init() {
    if (g_initialised) return;
    g_initialised = true;
    Get().Init();
}
void Haptics::ResetForTests() {
    Slot().Set(nullptr);
    g_initialised = false;
}

}  // namespace Engine
