/*
 * Plays a scene through the pointer by running one queued step of input per call of Drive. Drive
 * uses the player in g_current or, when there is none, runs the function registered for the active
 * scene; a player added there stores itself in g_current from OnEnable. Act asks Plan for a
 * gesture when the queue is empty, then runs the step at its front. Gestures only queue closures,
 * so a press, the moves and the release happen in separate steps.
 */
#include "platform/core/AutoPlayer.h"

#include <map>
#include <memory>

#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
std::map<std::string, std::function<void()>>& Registry() {
    static std::map<std::string, std::function<void()>> registry;
    return registry;
}
AutoPlayer* g_current = nullptr;
bool g_listed = false;  // Buttons() has a list for its frame

// Flips y between a top-left and a bottom-left origin: at height 812, window y 12 becomes 800.
Vector2 ToScreen(Vector2 window) { return {window.x, static_cast<float>(Screen::height) - window.y}; }
}  // namespace

void AutoPlayer::Register(const std::string& scene, std::function<void()> addPlayer) {
    Registry()[scene] = std::move(addPlayer);
}

bool AutoPlayer::IsRegistered(const std::string& scene) { return Registry().count(scene) != 0; }

void AutoPlayer::ResetRegistry() {
    Registry().clear();
    g_current = nullptr;
    g_listed = false;
}

void AutoPlayer::Drive() {
    if (!g_current) {
        auto it = Registry().find(World::Instance().GetActiveScene().name);
        if (it == Registry().end()) return;
        it->second();
    }
    // A player enabled by the function above already acts in this call; if none was, the next
    // Drive runs the function again.
    if (g_current) g_current->Act();
}

void AutoPlayer::OnEnable() { g_current = this; }

void AutoPlayer::OnDisable() {
    // Another player may have taken over since, and its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

void AutoPlayer::OnDestroy() { OnDisable(); }

void AutoPlayer::Act() {
    if (steps_.empty()) Plan();
    if (steps_.empty()) return;
    // The step leaves the queue before it runs, so it runs once and may itself queue others.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
}

void AutoPlayer::Tap(Vector2 window) {
    Press(window);
    MoveAndRelease(window, 0);
}

void AutoPlayer::Drag(Vector2 from, Vector2 to, int moveFrames) {
    Press(from);
    MoveAndRelease(to, moveFrames);
}

void AutoPlayer::Press(Vector2 window) {
    pointer_ = window;
    steps_.push_back([window] {
        Input::SetMousePosition(ToScreen(window));
        Input::PressMouseButton(0);
    });
}

void AutoPlayer::MoveAndRelease(Vector2 to, int moveFrames) {
    // Press sets pointer_ when it queues, so the path can be planned before any step has run. From
    // x 100 to 200 with 4 moves, the steps go to 125, 150, 175 and 200, then one more releases at
    // 200.
    Vector2 from = pointer_;
    for (int i = 1; i <= moveFrames; ++i) {
        Vector2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames));
        steps_.push_back([at] { Input::SetMousePosition(ToScreen(at)); });
    }
    pointer_ = to;
    steps_.push_back([to] {
        Input::SetMousePosition(ToScreen(to));
        Input::ReleaseMouseButton(0);
    });
}

void AutoPlayer::Wait(int frames) {
    // Empty steps keep the queue filled, which holds off Plan for that many turns.
    for (int i = 0; i < frames; ++i) steps_.push_back([] {});
}

const std::vector<AutoPlayer::ButtonSpot>& AutoPlayer::Buttons() {
    static std::vector<ButtonSpot> spots;
    static std::vector<UI::Button*> buttons;
    static int64_t frame = -1;
    static uint64_t version = 0;
    World& world = World::Instance();
    // g_listed lets ResetRegistry force a new list within the same frame. Callers get a reference
    // to shared storage, which the next rebuild overwrites.
    if (frame == Time::frameCount && version == world.hierarchyVersion() && g_listed) return spots;
    frame = Time::frameCount;
    version = world.hierarchyVersion();
    g_listed = true;
    spots.clear();
    world.FindObjectsOfType(buttons);
    for (auto* b : buttons) {
        if (!b->IsInteractable()) continue;
        auto* rt = b->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->WindowRect();
        spots.push_back({b->gameObject()->name, {r.x + r.width / 2, r.y + r.height / 2}});
    }
    return spots;
}

bool AutoPlayer::FindButton(const std::string& name, ButtonSpot& spot) {
    for (auto& b : Buttons())
        if (b.name == name) {
            spot = b;
            return true;
        }
    return false;
}

bool AutoPlayer::PressButton(const std::string& name) {
    ButtonSpot spot;
    if (!FindButton(name, spot)) return false;
    TapButton(spot);
    return true;
}

bool AutoPlayer::PressButtonContaining(const std::string& part) {
    for (auto& b : Buttons())
        if (b.name.find(part) != std::string::npos) {
            TapButton(b);
            return true;
        }
    return false;
}

void AutoPlayer::TapButton(const ButtonSpot& spot) {
    // The press goes where the button is when it lands, not where it was when planned: a dialog
    // that has just opened is still growing in from its centre.
    auto at = std::make_shared<Vector2>(spot.center);
    pointer_ = spot.center;
    steps_.push_back([name = spot.name, at] {
        ButtonSpot now;
        // If the button is gone by now, the planned centre stands. Both steps share `at`, so the
        // release lands where the press did.
        if (FindButton(name, now)) *at = now.center;
        Input::SetMousePosition(ToScreen(*at));
        Input::PressMouseButton(0);
    });
    steps_.push_back([at] {
        Input::SetMousePosition(ToScreen(*at));
        Input::ReleaseMouseButton(0);
    });
}

Vector2 AutoPlayer::WorldToWindow(Vector3 world) {
    Camera* camera = Camera::main();
    if (!camera) return {};
    Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, static_cast<float>(Screen::height) - screen.y};
}

}  // namespace Engine
