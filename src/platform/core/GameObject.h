#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeSlot.h"

namespace Engine {

class GameObject;
class Transform;
class World;
namespace UI {
class Graphic;
}

// Base of every behaviour. The lifecycle calls are made by the world in a fixed order.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroying_; }

    // Starts `routine` now (it runs to its first wait) and returns its handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Only this base version marks the component: the world then stops calling an Update that does nothing.
    virtual void Update() { updateIsEmpty_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The component as a UI graphic, or null: cheaper than a dynamic_cast for raycasts.
    virtual const UI::Graphic* AsGraphic() const { return nullptr; }

    // Resting: the world skips this component's Update, which has nothing to do until something
    // wakes it (Wake, or a change of the counter it rests on).
    bool IsResting() const { return resting_; }

protected:
    Component() = default;
    // Skips Update from now on until Wake(); with `until`, also until *until differs from the
    // value it holds now (a counter its owner bumps whenever what this Update reads may change).
    void Rest(const uint64_t* until = nullptr);
    // Updates again, from the next Update the world runs (still this frame when its turn is to come).
    void Wake();

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    uint64_t typeListBits_ = 0;  // bit (slot % 64) of each of the world's type lists it is in
    bool resting_ = false;
    bool enabled_ = true;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool awoken_ = false;        // Awake ran; until then OnEnable waits (a scene build queues both)
    bool started_ = false;
    bool destroying_ = false;
    bool updateIsEmpty_ = false;
    size_t worldSlot_ = 0, updateSlot_ = 0;  // places in the world's lists, which leave holes until compacted
};

// Position, rotation (degrees about z) and scale relative to the parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition;
    float localRotation = 0;
    Vector3 localScale = Vector3::one();

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = false);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    float rotation() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class World;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// A named node of the scene: a transform, an active flag and the components it owns.
class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Transform transform{this};

    // Creates an object in the current scene, optionally under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroying_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // Adds a component: Awake runs at once, OnEnable too if the object is active; while a scene
    // builder runs both wait until the builder returns.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::unique_ptr<T>(new T(std::forward<A>(args)...));
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // Like AddComponent, but `setup` fills the component's fields (its scene data) before Awake
    // runs, also outside a scene build.
    template <class T, class Setup>
    T* AddComponentWith(Setup&& setup) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::unique_ptr<T>(new T());
        setup(*owned);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // The first component of type T; the answer is kept until a component is added or removed.
    template <class T>
    T* GetComponent() const {
        const size_t slot = TypeSlot<T>();
        for (const Lookup& l : lookups_)
            if (l.slot == slot) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({slot, found});
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so a component's own cached lookups know when to look again.
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);

    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        size_t slot;
        void* found;  // as the slot's type, or null
    };
    mutable std::vector<Lookup> lookups_;  // GetComponent answers; cleared when components change
    uint32_t componentsVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    size_t worldSlot_ = 0;  // place in the world's list of objects
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform.children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform.children()) child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// Destroys `object` (and its children) at the end of this frame, or `delay` seconds later.
void Destroy(GameObject* object, float delay = 0);
// Removes one component at the end of this frame.
void Destroy(Component* component);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Engine
