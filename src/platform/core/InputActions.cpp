/*
 * Builds named input actions from JSON and answers their queries from the current state of Input.
 * FromJson produces an asset that owns maps, which own actions; an action starts disabled and
 * reports nothing until Enable reaches it through the asset, the map or itself. Queries keep no
 * state of their own: they compare the action's binding strings with the known paths on each call,
 * so they follow Input's frame, and an unknown binding matches nothing.
 */
#include "platform/core/InputActions.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Input.h"

namespace Engine {

namespace {

bool TouchBegan() {
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}
// Ended and canceled touches remain in Input's list for their last frame, so counting touches
// alone would report a lifted finger as held.
bool TouchHeld() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        TouchPhase p = Input::GetTouch(i).phase;
        if (p != TouchPhase::Ended && p != TouchPhase::Canceled) return true;
    }
    return false;
}

}  // namespace

bool InputAction::WasPressedThisFrame() const {
    if (!enabled_) return false;
    for (auto& b : bindings) {
        if (b == "<Touchscreen>/press" && TouchBegan()) return true;
        if (b == "<Mouse>/leftButton" && Input::GetMouseButtonDown(0)) return true;
        if (b == "<Pointer>/press" && (TouchBegan() || Input::GetMouseButtonDown(0))) return true;
    }
    return false;
}

bool InputAction::IsPressed() const {
    if (!enabled_) return false;
    for (auto& b : bindings) {
        if (b == "<Touchscreen>/press" && TouchHeld()) return true;
        if (b == "<Mouse>/leftButton" && Input::GetMouseButton(0)) return true;
        if (b == "<Pointer>/press" && (TouchHeld() || Input::GetMouseButton(0))) return true;
    }
    return false;
}

Vector2 InputAction::ReadValueVector2() const {
    if (!enabled_) return {};
    for (auto& b : bindings) {
        // Bindings are tried in order. With no touch this one falls through to the next, while a
        // mouse position binding always returns, so bindings listed after it are not reached.
        if (b == "<Touchscreen>/position" && Input::touchCount() > 0) return Input::GetTouch(0).position;
        if (b == "<Mouse>/position") return Input::mousePosition().xy();
        if (b == "<Pointer>/position")
            return Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition().xy();
    }
    return {};
}

InputAction* InputActionMap::FindAction(const std::string& actionName, bool throwIfNotFound) const {
    for (auto& a : actions)
        if (a->name == actionName) return a.get();
    if (throwIfNotFound) throw std::runtime_error("Cannot find action '" + actionName + "' in action map '" + name + "'");
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : actions) a->Enable();
}
void InputActionMap::Disable() {
    for (auto& a : actions) a->Disable();
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Input action definition is not valid JSON: ") + e.what());
    }
    auto asset = std::make_unique<InputActionAsset>();
    if (!doc.contains("maps") || !doc["maps"].is_array()) throw std::runtime_error("Input action definition has no 'maps' list");
    for (auto& m : doc["maps"]) {
        // contains is false for a value that is not an object, so a map given as a bare number or
        // string also ends in this error.
        if (!m.contains("name") || !m["name"].is_string()) throw std::runtime_error("Input action map without a 'name'");
        auto map = std::make_unique<InputActionMap>();
        map->name = m["name"];
        for (auto& a : m.value("actions", nlohmann::json::array())) {
            if (!a.contains("name") || !a["name"].is_string())
                throw std::runtime_error("Action without a 'name' in action map '" + map->name + "'");
            auto action = std::make_unique<InputAction>();
            action->name = a["name"];
            action->type = a.value("type", "Button");
            // Without a bindings list the action is kept with none, and entries that are not
            // strings are skipped rather than reported.
            for (auto& b : a.value("bindings", nlohmann::json::array()))
                if (b.is_string()) action->bindings.push_back(b);
            map->actions.push_back(std::move(action));
        }
        asset->actionMaps.push_back(std::move(map));
    }
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(const std::string& mapName, bool throwIfNotFound) const {
    for (auto& m : actionMaps)
        if (m->name == mapName) return m.get();
    if (throwIfNotFound) throw std::runtime_error("Cannot find action map '" + mapName + "' in input actions");
    return nullptr;
}

void InputActionAsset::Enable() {
    for (auto& m : actionMaps) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : actionMaps) m->Disable();
}

// The pointers are borrowed from the asset's maps and dangle once the asset, or the action in it,
// is destroyed.
std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (auto& m : actionMaps)
        for (auto& a : m->actions) out.push_back(a.get());
    return out;
}

}  // namespace Engine
