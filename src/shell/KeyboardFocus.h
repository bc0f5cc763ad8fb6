#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI

namespace Corvane {

// Tab / Shift+Tab move a focus ring over the buttons a click could reach now (a dialog hides the
// buttons beneath it); Return presses the focused one, or with none focused the open dialog's
// default button. One per scene, on its own top canvas.
class KeyboardFocus : public Engine::Component, public Engine::IStateWriter {
public:
    // The focus of the scene in play, or null (a board's Return then taps its cursor cell).
    static KeyboardFocus* Current;

    Engine::UI::Image* ring = nullptr;  // drawn around the focused button
    float ringMargin = 5;               // reference units around the button

    // Reachable buttons in reading order: top to bottom, then left to right.
    static std::vector<Engine::UI::Button*> Reachable();
    Engine::UI::Button* Focused() const { return focused_; }
    // Moves the focus by `step` through Reachable(), wrapping; from none, +1 takes the first.
    void Move(int step);
    void Clear() { focused_ = nullptr; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdateRing();
    void WriteState(nlohmann::json& root) const override;

private:
    Engine::UI::Button* focused_ = nullptr;
    bool IsReachable(Engine::UI::Button* b) const;
};

// Adds the focus ring's canvas and the component to the scene being built.
KeyboardFocus* AddKeyboardFocus();

}  // namespace Corvane
