#pragma once
// A template object: a recipe that builds a fresh copy of an authored object on demand.
//   Engine::Prefab cell{[] { auto* o = Engine::GameObject::Create("cell"); ...; return o; }};
//   GameObject* copy = cell.Instantiate(&board->transform);
#include <functional>

#include "platform/GameObject.h"

namespace Engine {

struct Prefab {
    std::function<GameObject*()> make;

    explicit operator bool() const { return static_cast<bool>(make); }
    // A new copy, made a child of `parent` (keeping the copy's local placement) when given.
    GameObject* Instantiate(Transform* parent = nullptr) const {
        if (!make) return nullptr;
        GameObject* copy = make();
        if (copy && parent) copy->transform.SetParent(parent, false);
        return copy;
    }
};

}  // namespace Engine
