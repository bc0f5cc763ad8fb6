/*
 * Keeps keyboard, mouse and touch state in file-level variables that the static Input methods
 * share. BeginFrame must run first in a frame, because it clears the one-frame flags; the press,
 * release and feed calls then record changes, and the getters read the result. A click or touch
 * that starts and ends within one frame has its end stored and replayed by the next BeginFrame.
 * Keys have no such delay: a press and release in one frame set both flags at once.
 */
#include "platform/core/Input.h"

#include "platform/core/ResetRegistry.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {
[[maybe_unused]] const bool kInputResetRegistered = ResetRegistry::Add("Input", [] { Input::Reset(); });
}  // namespace
namespace {
// Sizes the key arrays, so Count must stay the last enumerator; Index does no range check.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr int kButtons = 3;
std::array<bool, kKeys> g_down{}, g_held{}, g_up{};
std::array<bool, kButtons> g_mouseDown{}, g_mouseHeld{}, g_mouseUp{};
std::array<bool, kButtons> g_mouseReleasePending{};
Vector2 g_mouse;
bool g_mouseSeen = false;
std::vector<Touch> g_touches;
// A finger that lifted in the frame it touched down: it ends in the next frame.
struct PendingEnd {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
};
std::vector<PendingEnd> g_pendingTouchEnds;
size_t Index(KeyCode k) { return static_cast<size_t>(k); }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }
}  // namespace

bool Input::touchSupported = false;

bool Input::GetKeyDown(KeyCode key) { return g_down[Index(key)]; }
bool Input::GetKey(KeyCode key) { return g_held[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return g_up[Index(key)]; }
void Input::UseKeyDown(KeyCode key) { g_down[Index(key)] = false; }

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && g_mouseDown[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && g_mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && g_mouseUp[b]; }
Vector3 Input::mousePosition() { return {g_mouse.x, g_mouse.y, 0}; }

int Input::touchCount() { return static_cast<int>(g_touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return {};
    return g_touches[static_cast<size_t>(index)];
}

void Input::BeginFrame() {
    g_down.fill(false);
    g_up.fill(false);
    g_mouseDown.fill(false);
    g_mouseUp.fill(false);
    // Ended touches stayed listed for one frame so readers could see them. They must go before the
    // loop below overwrites the phase this test reads.
    std::erase_if(g_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : g_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // A click or tap shorter than a frame is seen as pressed for one frame, then released, so
    // readers that handle a press and a release in separate branches never lose the release.
    for (int b = 0; b < kButtons; ++b)
        if (std::exchange(g_mouseReleasePending[b], false)) {
            g_mouseUp[b] = true;
            g_mouseHeld[b] = false;
        }
    // Runs after the erase above, so these touches stay readable for this whole frame. A tap that
    // began at x 10 and lifted at x 14 gets delta 4 here.
    for (auto& end : g_pendingTouchEnds)
        for (auto& t : g_touches)
            if (t.fingerId == end.fingerId) {
                t.deltaPosition = end.position - t.position;
                t.position = end.position;
                t.phase = end.phase;
            }
    g_pendingTouchEnds.clear();
}
void Input::PressKey(KeyCode key) {
    // A repeated press while the key is held leaves the down flag alone, so key repeat gives one
    // GetKeyDown.
    if (!g_held[Index(key)]) g_down[Index(key)] = true;
    g_held[Index(key)] = true;
}
void Input::ReleaseKey(KeyCode key) {
    if (g_held[Index(key)]) g_up[Index(key)] = true;
    g_held[Index(key)] = false;
}
void Input::SetMousePosition(Vector2 screen) {
    g_mouse = screen;
    g_mouseSeen = true;
}
bool Input::mouseSeen() { return g_mouseSeen; }
void Input::PressMouseButton(int b) {
    if (!ValidButton(b)) return;
    g_mouseSeen = true;
    if (!g_mouseHeld[b]) g_mouseDown[b] = true;
    g_mouseHeld[b] = true;
}
void Input::ReleaseMouseButton(int b) {
    if (!ValidButton(b)) return;
    // The down flag still being set means the press came in this frame; the button stays held
    // until BeginFrame turns the stored release into an up.
    if (g_mouseDown[b]) {
        g_mouseReleasePending[b] = true;
        return;
    }
    if (g_mouseHeld[b]) g_mouseUp[b] = true;
    g_mouseHeld[b] = false;
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 screen) {
    auto it = std::find_if(g_touches.begin(), g_touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        // A second Began for a finger already listed replaces its entry, so an id appears once.
        if (it != g_touches.end()) g_touches.erase(it);
        g_touches.push_back(Touch{fingerId, screen, {}, TouchPhase::Began});
        return;
    }
    if (it == g_touches.end()) return;
    if (it->phase == TouchPhase::Began && (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)) {
        g_pendingTouchEnds.push_back({fingerId, phase, screen});
        return;
    }
    // Adds up the moves of the frame: x going 10, 14, 20 yields a delta of 10, not 6.
    it->deltaPosition = it->deltaPosition + (screen - it->position);
    it->position = screen;
    // A finger that began this frame keeps Began until the next frame, unless it already ended.
    if (it->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
    it->phase = phase;
}

void Input::Reset() {
    g_down.fill(false);
    g_held.fill(false);
    g_up.fill(false);
    g_mouseDown.fill(false);
    g_mouseHeld.fill(false);
    g_mouseUp.fill(false);
    g_mouseReleasePending.fill(false);
    g_mouse = {};
    g_mouseSeen = false;
    g_touches.clear();
    g_pendingTouchEnds.clear();
    touchSupported = false;
}

}  // namespace Engine
