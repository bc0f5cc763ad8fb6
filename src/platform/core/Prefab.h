#pragma once
// An object to clone: a recipe that builds a fresh copy of an authored object on demand. The one
// type for every template of the game (gem visuals, bursts, floating scores, block cells).
//   Engine::Prefab cell{[](Engine::Transform* parent) { auto* o = Engine::GameObject::Create("cell", parent); ...; return o; }};
//   Engine::Prefab plain{[] { return Engine::GameObject::Create("cell"); }};  // placed under the parent afterwards
//   GameObject* copy = cell.Instantiate(&board->transform);
#include <concepts>
#include <functional>
#include <utility>

#include "platform/core/GameObject.h"

namespace Engine {

class Prefab {
public:
    using Recipe = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    // A recipe that creates the copy under the parent it is given (null: a root object).
    template <class F>
        requires std::invocable<F&, Transform*>
    Prefab(F recipe) : make_(std::move(recipe)) {}
    // A recipe that creates a root object; the copy is then made a child of the parent, keeping
    // its local placement.
    template <class F>
        requires(std::invocable<F&> && !std::invocable<F&, Transform*>)
    Prefab(F recipe)
        : make_([recipe = std::move(recipe)](Transform* parent) mutable {
              GameObject* copy = recipe();
              if (copy && parent) copy->transform.SetParent(parent, false);
              return copy;
          }) {}

    explicit operator bool() const { return static_cast<bool>(make_); }
    // A new copy under `parent` (when given); null when the prefab is empty.
    GameObject* Instantiate(Transform* parent = nullptr) const { return make_ ? make_(parent) : nullptr; }

private:
    Recipe make_;
};

}  // namespace Engine
