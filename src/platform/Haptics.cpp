/*
 * Routes vibration to a replaceable backend and creates a silent one when none is set. Init
 * reaches the backend once; a backend given to Set after that is not initialised from here.
 */
#include "platform/Haptics.h"

namespace Engine {
namespace {
class SilentHaptics : public IHaptics {
public:
    void Init() override {}
    void Vibrate(int) override {}
};
std::unique_ptr<IHaptics> g_haptics;
bool g_initialised = false;
}  // namespace

IHaptics& Haptics::Get() {
    if (!g_haptics) g_haptics = std::make_unique<SilentHaptics>();
    return *g_haptics;
}
void Haptics::Set(std::unique_ptr<IHaptics> haptics) { g_haptics = std::move(haptics); }
bool Haptics::IsInitialised() { return g_initialised; }
void Haptics::Init() {
    if (g_initialised) return;
    g_initialised = true;
    Get().Init();
}
void Haptics::ResetForTests() {
    g_haptics.reset();
    g_initialised = false;
}

}  // namespace Engine
