#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Engine {

// The loaded scene as the game sees it.
struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// What the app plugs into the frame: input polling before the updates, drawing after the routines.
struct FrameHooks {
    std::function<void()> pollInput;
    std::function<void()> render;
    // After a frame's scene switch has built the next scene: a run that draws may draw it once
    // unseen there, so the scene's first shown frame finds its pictures and labels made.
    std::function<void()> prepare;
};

// Owns every live object, runs the lifecycle calls, routines, deferred destroys and scene loads.
class World {
public:
    static World& Instance();
    // Destroys everything and forgets the registered scenes (tests start from here).
    static void Reset();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // One whole frame, in the fixed order: clock, input, tasks posted to the main thread, Start,
    // Update, routines, render, end-of-frame routines, deferred destroys, scene switch.
    void Step(float deltaTime);
    // A frame that holds the game still: input is polled (so buttons are pressed) and the frame is
    // drawn, destroys and a scene switch are applied, but no clock, update or routine moves.
    void StepStill();
    // Game frames the app steps per shown frame: a watched replay runs at 2 or 4 times, and 0
    // holds it still.
    int stepsPerFrame = 1;
    FrameHooks hooks;

    // Scene registry: `builder` creates the scene's objects.
    void RegisterScene(const std::string& name, int buildIndex, std::function<void()> builder);
    bool HasScene(const std::string& name) const;
    // Requests a switch (single mode); applied at the end of the current frame.
    void LoadScene(const std::string& name);
    // Loads at once; for start-up and tests, never from inside a frame.
    void LoadSceneImmediate(const std::string& name);
    // Runs `builder` as a scene build: Awake and OnEnable of the components it adds are queued
    // and run in creation order when it returns, so each "on create" sees the whole scene.
    void RunSceneBuilder(const std::function<void()>& builder);
    bool IsBuildingScene() const { return building_; }
    const Scene& GetActiveScene() const { return active_; }
    std::vector<Scene> RegisteredScenes() const;

    // Counts changes to what is there and what is active (objects and components made, destroyed,
    // switched on or off, moved to another parent): an answer kept for a frame is good while it stands.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void NoteHierarchyChange() { ++hierarchyVersion_; }

    // Tells every active component that the application is paused or resumed.
    void SendApplicationPause(bool paused);

    // The first live component of type T in creation order; served from a per-type registry
    // (made on the first lookup of T, kept current as components come and go).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypeEntry& e : ListOf<T>())
            if (IsFindable(e.component, includeInactive)) return static_cast<T*>(e.object);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first), so a caller that keeps its vector allocates nothing.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const TypeEntry& e : ListOf<T>())
            if (IsFindable(e.component, includeInactive)) out.push_back(static_cast<T*>(e.object));
    }
    // Root objects in creation order (drawing and UI walk the hierarchy from these).
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(const std::string& name) const;
    size_t ObjectCount() const { return objects_.size() - objectHoles_; }

    // Routines (called through Component).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(Component* owner);
    size_t RunningRoutineCount() const;

    // Destruction (called through Engine::Destroy).
    void DestroyObject(GameObject* object, float delay);
    void DestroyComponent(Component* component);
    void MarkDontDestroyOnLoad(GameObject* object);

    // Lifecycle plumbing used by GameObject.
    void OnComponentAttached(Component* component);
    void SetComponentActive(Component* component, bool active);
    void SetResting(Component* component, bool resting, const uint64_t* until);

    ~World();

private:
    struct TypeEntry {
        Component* component;
        void* object;  // the component as its registry's type (an interface may sit at an offset)
    };
    struct TypeList {
        void* (*cast)(Component*);  // null when the component is not of the type
        std::vector<TypeEntry> entries;  // creation order
    };
    template <class T>
    const std::vector<TypeEntry>& ListOf() const {
        size_t slot = TypeSlot<T>();
        if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
        std::unique_ptr<TypeList>& list = typeLists_[slot];
        if (!list) {
            list = std::make_unique<TypeList>();
            list->cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            for (Component* c : components_)
                if (c)
                    if (void* object = list->cast(c)) {
                        list->entries.push_back({c, object});
                        c->typeListBits_ |= TypeListBit(slot);
                    }
        }
        return list->entries;
    }
    static uint64_t TypeListBit(size_t slot) { return uint64_t{1} << (slot % 64); }
    static bool IsFindable(const Component* c, bool includeInactive) {
        return !c->destroying_ && (includeInactive || c->gameObject_->activeInHierarchy_);
    }

    World() = default;
    void RunStarts();
    void RunUpdates();
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineEntry& entry);
    void KillEntry(RoutineEntry& entry);
    void FlushDestroys();
    // The lists one pass of FlushDestroys works with, kept between frames so that a destroy
    // allocates nothing once they have grown.
    struct DestroyScratch {
        std::vector<GameObject*> due, objects, subtree, stack;
        std::vector<Component*> components, dead;
    };
    void FlushDestroys(DestroyScratch& scratch);
    void DestroyNow(GameObject* object);
    void ApplySceneSwitch();
    void BuildScene(const std::string& name);
    void CompactRoutines();
    void RunCreate(Component* component);

    struct SceneInfo {
        std::string name;
        int buildIndex;
        std::function<void()> builder;
    };
    struct DelayedDestroy {
        GameObject* object;
        double at;
    };

    // A destroy empties its objects' and components' places in these lists (null) instead of
    // closing the gaps at once, which would walk every list on every destroy; the lists close
    // them when half of a list is holes.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by type slot; null until first looked up
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<Component*> unstarted_;
    std::vector<Component*> updatable_;  // creation order, without those whose Update does nothing
    // Beside each place of updatable_: whether it rests (and on which counter), or is switched
    // off or on an inactive object, so a frame walks past those without touching them.
    struct UpdateGate {
        const uint64_t* until = nullptr;
        uint64_t seen = 0;
        bool resting = false;
        bool inactive = false;
    };
    UpdateGate* GateOf(Component* c) {
        return c->updateSlot_ < updatable_.size() && updatable_[c->updateSlot_] == c ? &gates_[c->updateSlot_] : nullptr;
    }
    std::vector<UpdateGate> gates_;
    size_t objectHoles_ = 0, componentHoles_ = 0, updatableHoles_ = 0;
    uint64_t hierarchyVersion_ = 0;
    void CompactObjects();
    void CompactComponents();
    void CompactUpdatable();
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    DestroyScratch destroyScratch_;
    bool flushingDestroys_ = false;          // a destroy callback that flushes again gets lists of its own
    std::vector<GameObject*> destroyStack_;  // DestroyObject's walk of a subtree
    std::vector<SceneInfo> scenes_;
    Scene active_;
    std::string pendingScene_;
    uint64_t nextRoutineId_ = 0;
    bool componentsDirty_ = false;
    bool routinesDirty_ = false;
    bool pendingStarts_ = false;
    bool building_ = false;
    std::vector<Component*> pendingCreate_;  // queued Awake/OnEnable of the running scene build
};

}  // namespace Engine
