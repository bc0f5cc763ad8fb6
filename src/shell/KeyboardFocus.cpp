/*
 * Lets the keyboard reach and press the buttons on screen. Each Update first drops a focus that
 * can no longer be clicked, then handles Tab and Return, and last fits the ring to whatever is
 * focused. The reachable buttons are worked out from the scene on every query and not cached, so
 * an opened or closed dialog changes the set at once. AddKeyboardFocus builds the canvas, the ring
 * and the component together.
 */
#include "shell/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "content/ArtKit.h"
#include "shell/GlobalSettings.h"
#include "platform/core/Input.h"
#include "platform/core/UI.h"
#include "platform/core/UIWidgets.h"
#include "platform/core/World.h"

namespace Corvane {

using Engine::Input;
using Engine::KeyCode;
using Engine::UI::Button;

KeyboardFocus* KeyboardFocus::Current = nullptr;

namespace {
Engine::Vector2 Centre(const Engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
Engine::Rect ScreenRectOf(Button* b) {
    auto* rt = b->GetComponent<Engine::RectTransform>();
    return rt ? rt->ScreenRect() : Engine::Rect{};
}
}  // namespace

std::vector<Button*> KeyboardFocus::Reachable() {
    std::vector<Button*> out;
    for (Button* b : Engine::World::Instance().FindObjectsOfType<Button>()) {
        if (!b->IsInteractable() || !b->GetComponent<Engine::RectTransform>()) continue;
        // A button counts when a click on its centre would press it: nothing covers it.
        if (Engine::EventSystem::ButtonAt(Centre(ScreenRectOf(b))) == b) out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        Engine::Rect ra = ScreenRectOf(a), rb = ScreenRectOf(b);
        // Two tops no more than 4 apart count as one row, so slightly uneven buttons compare by x:
        // tops of 300 and 297 go left to right, while 300 and 295 go by height.
        float ta = std::round(ra.y + ra.height), tb = std::round(rb.y + rb.height);
        if (std::abs(ta - tb) > 4) return ta > tb;  // screen y is up: higher first
        return ra.x < rb.x;
    });
    return out;
}

// Compares the pointer without following it, so a button that has left the scene simply gives
// false, as null does.
bool KeyboardFocus::IsReachable(Button* b) const {
    if (!b) return false;
    auto all = Reachable();
    return std::find(all.begin(), all.end(), b) != all.end();
}

void KeyboardFocus::Move(int step) {
    auto all = Reachable();
    if (all.empty()) {
        focused_ = nullptr;
        return;
    }
    auto it = std::find(all.begin(), all.end(), focused_);
    int n = static_cast<int>(all.size());
    // With no focus in the list, a forward step takes the first button and a backward one the
    // last. Adding n before the second remainder keeps the index from going negative: of 4
    // buttons, stepping -1 from index 0 gives (-1 + 4) % 4 = 3.
    int index = it == all.end() ? (step > 0 ? 0 : n - 1) : ((static_cast<int>(it - all.begin()) + step) % n + n) % n;
    focused_ = all[static_cast<size_t>(index)];
}

void KeyboardFocus::Awake() { Current = this; }

void KeyboardFocus::OnDestroy() {
    // Another instance may have taken over Current by now; clearing it unconditionally would lose
    // that one.
    if (Current == this) Current = nullptr;
}

void KeyboardFocus::Update() {
    // Done before the keys are read, so Return cannot press a button that a dialog has covered
    // since the last frame.
    if (focused_ && !IsReachable(focused_)) focused_ = nullptr;
    if (Input::GetKeyDown(KeyCode::Tab)) Move(Input::GetKey(KeyCode::Shift) ? -1 : 1);
    if (Input::GetKeyDown(KeyCode::Return)) {
        // The focused button, else the open dialog's first one.
        Button* pressed = focused_;
        // The default button has to pass the same test as a focused one, so whatever covers the
        // dialog also keeps Return from pressing it.
        if (!pressed)
            if (Engine::UI::ModalPanel* top = GlobalSettings::TopDialog(); top && IsReachable(top->defaultButton)) pressed = top->defaultButton;
        if (pressed) {
            pressed->Press();
            // Answered: the board beneath (its cursor's tap) does not take the same press.
            Input::UseKeyDown(KeyCode::Return);
            // The press may have closed its dialog; the next Tab starts from the new screen.
            if (!IsReachable(pressed)) focused_ = nullptr;
        }
    }
    LateUpdateRing();
}

void KeyboardFocus::LateUpdateRing() {
    if (!ring) return;
    ring->gameObject()->SetActive(focused_ != nullptr);
    if (!focused_) return;
    auto* canvas = ring->GetComponent<Engine::RectTransform>()->canvas();
    if (!canvas) return;
    Engine::Rect r = ScreenRectOf(focused_);
    // Both corners are converted, so the size follows the canvas scale as well as the position. A
    // button of 100 by 40 at (20, 30) on the canvas with a margin of 5 gets a ring of 110 by 50 at
    // (15, 25).
    Engine::Vector2 min = canvas->ScreenToCanvasPoint({r.x, r.y});
    Engine::Vector2 max = canvas->ScreenToCanvasPoint({r.x + r.width, r.y + r.height});
    ring->GetComponent<Engine::RectTransform>()->Place(
        {0, 0}, {min.x - ringMargin, min.y - ringMargin},
        {max.x - min.x + 2 * ringMargin, max.y - min.y + 2 * ringMargin});
}

void KeyboardFocus::WriteState(nlohmann::json& root) const {
    root["focus"] = focused_ ? nlohmann::json(focused_->gameObject()->name) : nlohmann::json(nullptr);
}

KeyboardFocus* AddKeyboardFocus() {
    auto* canvasObject = Engine::GameObject::Create("KeyboardFocusCanvas");
    // Over everything, the sample ad too: Tab moves the focus over its buttons.
    canvasObject->AddComponent<Engine::Canvas>()->sortingOrder = 20000;
    auto* ringObject = Engine::UI::Element(canvasObject, "FocusRing", {0, 0}, {0, 0}, {10, 10});
    auto* image = ringObject->AddComponent<Engine::UI::Image>();
    image->sprite = ArtKit::Get("focus_ring");
    image->type = Engine::UI::Image::Type::Sliced;
    // The ring lies over the focused button, so clicks and the ButtonAt test in Reachable have to
    // pass through it.
    image->raycastTarget = false;
    ringObject->SetActive(false);
    // The component sits on the canvas object and not on the ring, which is inactive whenever
    // nothing is focused.
    return canvasObject->AddComponentWith<KeyboardFocus>([&](KeyboardFocus& f) { f.ring = image; });
}

}  // namespace Corvane
