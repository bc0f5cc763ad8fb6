/*
 * Turns press and release reports into key state: held lasts until the release, while down and up
 * last until BeginFrame clears them.
 */
#include "platform/Input.h"

namespace Engine {
namespace {
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
std::array<bool, kKeys> g_down{}, g_held{}, g_up{};
size_t Index(KeyCode k) { return static_cast<size_t>(k); }
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return g_down[Index(key)]; }
bool Input::GetKey(KeyCode key) { return g_held[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return g_up[Index(key)]; }

void Input::BeginFrame() {
    g_down.fill(false);
    g_up.fill(false);
}
void Input::PressKey(KeyCode key) {
    // A repeated press of a held key does not count as down again, so key repeat raises no new
    // edge.
    if (!g_held[Index(key)]) g_down[Index(key)] = true;
    g_held[Index(key)] = true;
}
void Input::ReleaseKey(KeyCode key) {
    if (g_held[Index(key)]) g_up[Index(key)] = true;
    g_held[Index(key)] = false;
}
void Input::Reset() {
    g_down.fill(false);
    g_held.fill(false);
    g_up.fill(false);
}

}  // namespace Engine
