/*
 * Reduces each frame's input to one press flag and one world position. Update first reads the
 * device, then lets a press queued by the keyboard cursor or by a replay override that value.
 * Awake has to run before OnEnable, which uses the action set built there without a null check.
 */
#include "services/UserInput.h"

#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"

namespace Corvane {

const char* const PlayerInputActions::DEFINITION = R"({
  "maps": [
    {
      "name": "Player",
      "actions": [
        { "name": "Tap", "type": "Button", "bindings": ["<Touchscreen>/press"] },
        { "name": "Touch", "type": "Value", "expectedControlType": "Vector2", "bindings": ["<Pointer>/position"] }
      ]
    }
  ]
})";

std::string FrameInputValue::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (%.2f, %.2f)", wasPressedThisFrame ? "True" : "False", MouseWordPosition.x,
                  MouseWordPosition.y);
    return buf;
}

PlayerInputActions::PlayerInputActions(const std::string& definition) {
    asset_ = Engine::InputActionAsset::FromJson(definition);
    Engine::InputActionMap* map = asset_->FindActionMap("Player", true);
    player_.Tap = map->FindAction("Tap", true);
    player_.Touch = map->FindAction("Touch", true);
    actions_ = asset_->Actions();
}

void PlayerInputActions::Enable() {
    if (asset_) asset_->Enable();
}
void PlayerInputActions::Disable() {
    if (asset_) asset_->Disable();
}
// Drops the raw action pointers together with the asset they came from. Enable and Disable then do
// nothing, but asset() must not be used afterwards because it dereferences the pointer reset here.
void PlayerInputActions::Dispose() {
    asset_.reset();
    actions_.clear();
    player_ = {};
}

namespace {
// Without a main camera the position stays in screen coordinates instead of world units.
Engine::Vector2 ToWorld(Engine::Vector3 screen) {
    Engine::Camera* cam = Engine::Camera::main();
    return cam ? cam->ScreenToWorldPoint(screen).xy() : screen.xy();
}
}  // namespace

FrameInputValue UserInput::GatherInput() const {
    FrameInputValue v;
    Engine::Vector2 screen = _touch->ReadValueVector2();
    v.MouseWordPosition = ToWorld({screen.x, screen.y, 0});
    v.wasPressedThisFrame = _tap->WasPressedThisFrame();
    return v;
}

FrameInputValue UserInput::GatherTouchEditor() const {
    FrameInputValue v;
    v.wasPressedThisFrame = Engine::Input::GetMouseButtonDown(0);
    v.MouseWordPosition = ToWorld(Engine::Input::mousePosition());
    return v;
}

void UserInput::Awake() {
    _playerActions = std::make_unique<PlayerInputActions>();
    _tap = _playerActions->Player().Tap;
    _touch = _playerActions->Player().Touch;
}

void UserInput::OnEnable() { _playerActions->Enable(); }
void UserInput::OnDisable() { _playerActions->Disable(); }

void UserInput::Update() {
    // The desktop has no touchscreen binding that fires: its left click is the tap.
    frameInput_ = Engine::Application::isMobilePlatform ? GatherInput() : GatherTouchEditor();
    // The press flag read from the device is overwritten even when the replay has no press, and a
    // waiting keyboard press is discarded, so it cannot fire once the replay ends.
    if (replayOnly) {
        frameInput_.wasPressedThisFrame = replayPress_.has_value();
        if (replayPress_) frameInput_.MouseWordPosition = *replayPress_;
        frameInput_.fromKeys = true;  // wherever the viewer's pointer rests
        keyPress_.reset();
        replayPress_.reset();
        return;
    }
    // When a pointer press and a key press fall in the same frame, the pointer's wins. The key
    // press is then dropped by the reset below, not delayed to a later frame.
    if (keyPress_ && !frameInput_.wasPressedThisFrame) {
        frameInput_.wasPressedThisFrame = true;
        frameInput_.MouseWordPosition = *keyPress_;
        frameInput_.fromKeys = true;
    }
    keyPress_.reset();
}

}  // namespace Corvane
