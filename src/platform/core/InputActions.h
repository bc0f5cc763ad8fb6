#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

// Named input actions read from a JSON definition, in the shape of the usual action assets:
//   {"maps": [{"name": "Player", "actions": [
//       {"name": "Tap", "type": "Button", "bindings": ["<Touchscreen>/press"]},
//       {"name": "Touch", "type": "Value", "bindings": ["<Pointer>/position"]}]}]}
// Bindings understood: <Touchscreen>/press, <Touchscreen>/position, <Mouse>/leftButton,
// <Mouse>/position, <Pointer>/press, <Pointer>/position (the first touch, else the mouse).
//
// Usage:  auto asset = InputActionAsset::FromJson(text);          // throws on a bad document
//         InputAction& tap = asset->FindActionMap("Player", true)->FindAction("Tap", true);
//         asset->Enable(); if (tap.WasPressedThisFrame()) ...
class InputAction {
public:
    std::string name;
    std::string type;  // "Button" or "Value"
    std::vector<std::string> bindings;

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool enabled() const { return enabled_; }
    // A button binding went down in this frame (false while disabled).
    bool WasPressedThisFrame() const;
    bool IsPressed() const;
    // The current value of a position binding, screen pixels (zero while disabled).
    Vector2 ReadValueVector2() const;

private:
    bool enabled_ = false;
};

class InputActionMap {
public:
    std::string name;
    std::vector<std::unique_ptr<InputAction>> actions;
    // The action called `name`; with throwIfNotFound a missing one throws std::runtime_error naming it.
    InputAction* FindAction(const std::string& name, bool throwIfNotFound = false) const;
    void Enable();
    void Disable();
};

class InputActionAsset {
public:
    std::vector<std::unique_ptr<InputActionMap>> actionMaps;
    // Throws std::runtime_error on malformed JSON or a missing field, naming it.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& json);
    InputActionMap* FindActionMap(const std::string& name, bool throwIfNotFound = false) const;
    void Enable();
    void Disable();
    // Every action of every map.
    std::vector<InputAction*> Actions() const;
};

}  // namespace Engine
