/*
 * Implements the scene tree: transforms composed through their parents, and the active state that
 * flows down from them. SetActive and SetParent both end in RefreshActive, which works out an
 * object's state in the hierarchy, passes the resulting state of its components to the world and
 * goes on to the children. Lifecycle, routines and destruction are handed to the one World, which
 * is told of a hierarchy change before it gets the new active states.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace Engine {

Transform& Component::transform() const { return gameObject_->transform; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World::Instance().NoteHierarchyChange();
    World::Instance().SetComponentActive(this, enabled && gameObject_->activeInHierarchy() && !destroying_);
}

bool Component::isActiveAndEnabled() const {
    // gameObject_ is null until Attach, so a component still being set up reports false.
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Component::Rest(const uint64_t* until) { World::Instance().SetResting(this, true, until); }
void Component::Wake() { World::Instance().SetResting(this, false, nullptr); }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Instance().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::Instance().StopRoutine(handle); }
void Component::StopAllRoutines() { World::Instance().StopAllRoutines(this); }

namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * 3.14159265358979f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    World::Instance().NoteHierarchyChange();
    // Read before the links change, while position() still goes through the old parent. With
    // worldPositionStays, world x 5 under an unrotated, unscaled root parent at x 2 becomes local
    // x 3; local rotation and scale keep their values.
    Vector3 world = position();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) SetPosition(world);
    gameObject_->RefreshActive(parent_ ? parent_->gameObject_->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    World::Instance().NoteHierarchyChange();  // the order raycasts and drawing meet siblings in
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    World::Instance().NoteHierarchyChange();  // the order raycasts and drawing meet siblings in
    std::erase(parent_->children_, this);
    parent_->children_.insert(parent_->children_.begin(), this);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, rotation 90 and position (3, 0), local (1, 0)
    // becomes (2, 0), then (0, 2), then (3, 2).
    Vector3 p = Rotate(Scale(local, localScale), localRotation) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order, so the outermost parent comes first.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localRotation);
    // A scale of zero cannot be undone; dividing by 1 instead avoids a division by zero.
    auto safe = [](float v) { return v == 0 ? 1.f : v; };
    return {p.x / safe(localScale.x), p.y / safe(localScale.y), p.z / safe(localScale.z)};
}

// localPosition is already in the parent's space, so this object's own rotation and scale play no
// part.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale; }

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; }

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Instance().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Instance().NoteHierarchyChange();
    RefreshActive(transform.parent() ? transform.parent()->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged state ends the walk, as nothing new would reach the children. Switching on an
    // object under an inactive parent therefore changes activeSelf_ and stops here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World& world = World::Instance();
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        world.SetComponentActive(c, now && c->enabled_ && !c->destroying_);
    }
    auto children = transform.children();  // a callback may reparent
    // Passes the member and not `now`, because a callback above may have switched this object
    // again.
    for (Transform* child : children) child->gameObject()->RefreshActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the cached lookups are dropped before the world hears of the component,
    // because Awake can run inside that call and use both. A remembered null would otherwise hide
    // the new component from GetComponent.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    lookups_.clear();
    ++componentsVersion_;
    World::Instance().OnComponentAttached(raw);
}

void Destroy(GameObject* object, float delay) {
    if (object) World::Instance().DestroyObject(object, delay);
}
void Destroy(Component* component) {
    if (component) World::Instance().DestroyComponent(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Instance().MarkDontDestroyOnLoad(object);
}

}  // namespace Engine
