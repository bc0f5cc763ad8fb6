#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/InputActions.h"
#include "platform/core/Math.h"

namespace Corvane {

// This frame's press and pointer position, the latter in world units of the scene's main camera.
struct FrameInputValue {
    bool wasPressedThisFrame = false;
    Engine::Vector2 MouseWordPosition;
    // The press came from the keyboard cursor, not from a pointer: the pointer's place says nothing.
    bool fromKeys = false;
    // "True (1.50, -2.00)"
    std::string ToString() const;
};

// The action set "Player" with "Tap" (touchscreen press) and "Touch" (any pointer's position),
// built from the definition held in DEFINITION.
class PlayerInputActions {
public:
    static const char* const DEFINITION;

    // A light view of the map "Player".
    struct PlayerActions {
        Engine::InputAction* Tap = nullptr;
        Engine::InputAction* Touch = nullptr;
    };

    // Builds from DEFINITION; `definition` replaces it (tests). Throws naming a missing map or action.
    explicit PlayerInputActions(const std::string& definition = DEFINITION);

    Engine::InputActionAsset& asset() { return *asset_; }
    const PlayerActions& Player() const { return player_; }
    void Enable();
    void Disable();
    void Dispose();
    std::vector<Engine::InputAction*>::const_iterator begin() const { return actions_.begin(); }
    std::vector<Engine::InputAction*>::const_iterator end() const { return actions_.end(); }

private:
    std::unique_ptr<Engine::InputActionAsset> asset_;
    PlayerActions player_;
    std::vector<Engine::InputAction*> actions_;
};

// Turns the touch input into one small value per frame for the turn cycles. It does not filter
// presses over the user interface: the consumers do (EventSystem::IsPointerOverGameObject).
//
// Usage:  if (userInput->FrameInput().wasPressedThisFrame) cell = grid->GetXY(userInput->FrameInput().MouseWordPosition);
class UserInput : public Engine::Component {
public:
    const FrameInputValue& FrameInput() const { return frameInput_; }
    // The device path: the touch actions.
    FrameInputValue GatherInput() const;
    // The desktop path: the left mouse button and the mouse position.
    FrameInputValue GatherTouchEditor() const;
    // A press at `world` in the next frame, as a tap there would be (the keyboard cursor's tap).
    void PressAt(Engine::Vector2 world) { keyPress_ = world; }
    // While a replay is watched only its presses count: the viewer's pointer and keys play nothing.
    bool replayOnly = false;
    void PressFromReplay(Engine::Vector2 world) { replayPress_ = world; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<PlayerInputActions> _playerActions;
    Engine::InputAction* _tap = nullptr;
    Engine::InputAction* _touch = nullptr;
    FrameInputValue frameInput_;
    std::optional<Engine::Vector2> keyPress_;
    std::optional<Engine::Vector2> replayPress_;
};

}  // namespace Corvane
