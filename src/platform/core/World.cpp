/*
 * Runs a game frame by frame: it holds the live objects and components, calls their lifecycle
 * methods, resumes coroutines and builds scenes. Objects and components are known by raw pointer
 * in several lists, so a destroy only flags and queues; FlushDestroys later runs the callbacks,
 * clears the pointers from those lists and then frees the memory. Loops that call game code fix
 * their count first and index into the list, because a callback may append to it. Each object and
 * component stores its place in the lists, so code that moves entries must rewrite the stored
 * places too.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Time.h"

namespace Engine {

namespace {
[[maybe_unused]] const bool kWorldResetRegistered = ResetRegistry::Add("World", [] { World::Reset(); }, ResetRegistry::kFirst);
}  // namespace

namespace {
// Routines resume when the clock has reached their time; the slack absorbs float steps.
constexpr double kTimeSlack = 1e-5;

}  // namespace

// Numbers come out as 0, 1, 2 and so on, each once per process. World::Reset does not rewind the
// counter.
size_t NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World& World::Instance() {
    static World world;
    return world;
}

// Coroutine frames go first, while the members still exist, since destroying a frame runs the
// destructors of its locals. No OnDisable or OnDestroy is called here.
World::~World() {
    for (auto& e : routines_)
        if (e->root) std::exchange(e->root, nullptr).destroy();
}

// Goes through the normal destroy path first, so components still get OnDisable and OnDestroy, and
// only then empties the lists. nextRoutineId_ is left alone, so a handle kept from before cannot
// match a routine started later.
void World::Reset() {
    World& w = Instance();
    // Walking objects_ here is possible because DestroyObject only flags and queues; nothing
    // leaves the list until FlushDestroys.
    for (auto& o : w.objects_)
        if (o && !o->transform.parent()) w.DestroyObject(o.get(), 0);
    for (auto& o : w.objects_)
        if (o) o->dontDestroyOnLoad_ = false;
    w.FlushDestroys();
    for (auto& e : w.routines_)
        if (e->root) std::exchange(e->root, nullptr).destroy();
    w.routines_.clear();
    w.objects_.clear();
    w.components_.clear();
    w.objectHoles_ = w.componentHoles_ = w.updatableHoles_ = 0;
    w.typeLists_.clear();
    w.unstarted_.clear();
    w.stepsPerFrame = 1;
    w.updatable_.clear();
    w.gates_.clear();
    w.delayedDestroys_.clear();
    w.scenes_.clear();
    w.active_ = Scene{};
    w.pendingScene_.clear();
    w.pendingCreate_.clear();
    w.building_ = false;
    w.hooks = FrameHooks{};
    MainThread::Clear();
    Time::Reset();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* o = objects_.back().get();
    // The slot is how FlushDestroys finds the owning pointer again. The object itself stays put
    // when objects_ grows, as the list holds pointers.
    o->worldSlot_ = objects_.size() - 1;
    NoteHierarchyChange();
    if (parent) o->transform.SetParent(parent);
    return o;
}

// The order matters to game code: an object destroyed during Update is still in memory while the
// frame is drawn, and a routine that begins waiting for the end of the frame in the first routine
// pass is resumed by the second one, after render.
void World::Step(float deltaTime) {
    Time::Advance(deltaTime);
    if (hooks.pollInput) hooks.pollInput();
    MainThread::RunPending();
    RunStarts();
    RunUpdates();
    ResumeRoutines(false);
    if (hooks.render) hooks.render();
    ResumeRoutines(true);
    CompactRoutines();
    FlushDestroys();
    ApplySceneSwitch();
}

void World::StepStill() {
    if (hooks.pollInput) hooks.pollInput();
    MainThread::RunPending();
    if (hooks.render) hooks.render();
    FlushDestroys();
    ApplySceneSwitch();
}

// A component that is inactive or not yet awoken is passed over but stays in the list, so its
// Start comes in the first frame that finds it ready. started_ is set before the call, which keeps
// Start to one run.
void World::RunStarts() {
    if (unstarted_.empty()) return;
    // Components added by a Start wait for the next frame, like those added by an Update.
    size_t count = unstarted_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = unstarted_[i];
        if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    std::erase_if(unstarted_, [](Component* c) { return !c || c->started_; });
}

// Gates are looked up by index each time, not held by reference, since an Update that adds a
// component can reallocate gates_. The component can still be read after its Update even if it
// destroyed itself, because the memory goes later.
void World::RunUpdates() {
    size_t count = updatable_.size();
    bool sawEmpty = false;
    for (size_t i = 0; i < count; ++i) {
        if (gates_[i].inactive) continue;
        // Without a counter the rest lasts until SetResting ends it. With one, a change wakes the
        // component in the same pass: if seen is 7 and the counter now reads 8, it is updated this
        // frame. A hole never gets here, because its gate was cleared, so the pointer below is not
        // null.
        if (gates_[i].resting) {
            if (!gates_[i].until || *gates_[i].until == gates_[i].seen) continue;
            gates_[i].resting = false;
            updatable_[i]->resting_ = false;
        }
        Component* c = updatable_[i];
        if (c && c->started_ && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_) {
            c->Update();
            sawEmpty = sawEmpty || c->updateIsEmpty_;
        }
    }
    if (sawEmpty) CompactUpdatable();
}

// Closes gaps in place and keeps the order. From A, null, B, C with B's updateIsEmpty_ set, A
// keeps slot 0 and C moves to slot 1. B still holds slot 2, which is why GateOf checks that the
// slot really contains the component before using it.
void World::CompactUpdatable() {
    size_t kept = 0;
    for (size_t i = 0; i < updatable_.size(); ++i) {
        Component* c = updatable_[i];
        if (!c || c->updateIsEmpty_) continue;
        c->updateSlot_ = kept;
        gates_[kept] = gates_[i];
        updatable_[kept++] = c;
    }
    updatable_.resize(kept);
    gates_.resize(kept);
    updatableHoles_ = 0;
}

// The counter is sampled now and read again by RunUpdates, so until must stay valid for as long as
// the component rests. A component without a gate gets only its own flag.
void World::SetResting(Component* c, bool resting, const uint64_t* until) {
    c->resting_ = resting;
    if (UpdateGate* gate = GateOf(c)) {
        gate->until = resting ? until : nullptr;
        gate->seen = resting && until ? *until : 0;
        gate->resting = resting;
    }
}

// Removing nulls shifts the later entries, so every worldSlot_ is rewritten; a stale one would
// make FlushDestroys clear another component's place.
void World::CompactComponents() {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldSlot_ = i;
    componentHoles_ = 0;
}

void World::CompactObjects() {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
    objectHoles_ = 0;
}

// Needs a fully constructed component, as the type lists test it with dynamic_cast. Only lists
// that already exist are extended here; one made later fills itself from components_.
void World::OnComponentAttached(Component* c) {
    NoteHierarchyChange();
    c->worldSlot_ = components_.size();
    components_.push_back(c);
    for (size_t slot = 0; slot < typeLists_.size(); ++slot)
        if (TypeList* list = typeLists_[slot].get())
            if (void* object = list->cast(c)) {
                list->entries.push_back({c, object});
                c->typeListBits_ |= TypeListBit(slot);
            }
    unstarted_.push_back(c);
    c->updateSlot_ = updatable_.size();
    updatable_.push_back(c);
    // The gate starts from the current state, so a component added switched off is skipped without
    // waiting for a SetComponentActive call.
    gates_.emplace_back().inactive = !c->enabled_ || !c->gameObject_->activeInHierarchy_;
    if (building_)
        pendingCreate_.push_back(c);
    else
        RunCreate(c);
}

// awoken_ is set before Awake so that a switch made inside Awake reaches OnEnable or OnDisable at
// once. Awake may also disable or destroy the component, hence the fresh check; if OnEnable
// already ran, enableCalled_ stops a second call.
void World::RunCreate(Component* c) {
    c->awoken_ = true;
    c->Awake();
    if (!c->destroying_ && c->enabled_ && c->gameObject_->activeInHierarchy_) SetComponentActive(c, true);
}

// The gate is updated even before Awake, so it is right once the queued create runs. enableCalled_
// pairs the callbacks: repeating the same state calls nothing. Routines killed on disable do not
// come back on enable.
void World::SetComponentActive(Component* c, bool active) {
    NoteHierarchyChange();
    if (UpdateGate* gate = GateOf(c)) gate->inactive = !active;
    if (!c->awoken_) return;  // its queued create runs OnEnable if it is still active then
    if (active && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
    } else if (!active && c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
        StopAllRoutines(c);
    }
}

void World::SendApplicationPause(bool paused) {
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->destroying_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform.parent() && !o->destroying_) out.push_back(o.get());
    return out;
}

// Returns the first match in creation order; inactive objects are not found. Each call scans the
// whole list.
GameObject* World::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

// ---- routines ----

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner || !owner->isActiveAndEnabled()) {
        Log::Error("Routine could not be started because its owner " +
                   (owner && owner->gameObject() ? "'" + owner->gameObject()->name + "' " : std::string()) +
                   "is inactive");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry* e = entry.get();
    e->id = ++nextRoutineId_;
    e->owner = owner;
    auto handle = routine.Release();
    // The link must be in place before the first resume. It stays valid when routines_ grows,
    // since the entry has its own allocation.
    handle.promise().entry = e;
    e->root = handle;
    e->current = handle;
    routines_.push_back(std::move(entry));
    RoutineHandle result{e->id};
    Resume(*e);
    return result;
}

// A wait of Resume means carry on now, so the loop continues with whatever e.current has become,
// without waiting a frame. The running flag covers the whole loop, so a routine that stops itself
// is only marked and is killed after it suspends.
void World::Resume(RoutineEntry& e) {
    e.running = true;
    do {
        e.wait = RoutineWait::Running;
        e.current.resume();
    } while (e.wait == RoutineWait::Resume && !e.cancelled);
    e.running = false;
    if (e.cancelled || e.wait == RoutineWait::Done) KillEntry(e);
}

// Destroying a coroutine while it executes is undefined behaviour, so a running one is deferred.
// root is nulled before the destroy, so a nested kill from a local's destructor returns at once.
// The entry stays in the list until CompactRoutines, which keeps indexed loops valid.
void World::KillEntry(RoutineEntry& e) {
    if (!e.root) return;
    if (e.running) {
        e.cancelled = true;  // destroyed once it suspends
        return;
    }
    e.wait = RoutineWait::Done;
    routinesDirty_ = true;
    std::exchange(e.root, nullptr).destroy();
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->id == handle.id) {
            KillEntry(*routines_[i]);
            return;
        }
}

void World::StopAllRoutines(Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->owner == owner) KillEntry(*routines_[i]);
}

size_t World::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& e : routines_) n += e->root ? 1 : 0;
    return n;
}

// Routines started during the pass are not visited, having already run to their first wait. A
// routine that waits for the end of the frame again during the end-of-frame pass is behind the
// index, so it resumes next frame.
void World::ResumeRoutines(bool endOfFrame) {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (!e.root || e.running) continue;
        bool due = false;
        if (endOfFrame) {
            due = e.wait == RoutineWait::EndOfFrame;
        } else if (e.wait == RoutineWait::Frame) {
            due = Time::frameCount > e.waitFrame;
        } else if (e.wait == RoutineWait::Seconds) {
            // Both tests must hold. With waitFrame 10 it cannot resume in frame 10, however short
            // the wait; with resumeAt 1.0, a clock of 0.999995 in a later frame is enough, as the
            // slack lifts it to 1.000005.
            due = Time::frameCount > e.waitFrame && Time::time + kTimeSlack >= e.resumeAt;
        }
        if (due) Resume(e);
    }
}

void World::CompactRoutines() {
    if (!routinesDirty_) return;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->root; });
    routinesDirty_ = false;
}

// ---- destruction ----

void World::DestroyObject(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({object, Time::time + delay});
        return;
    }
    NoteHierarchyChange();
    // Flag the whole subtree now so nothing in it starts, updates or is found again.
    std::vector<GameObject*>& stack = destroyStack_;
    stack.assign(1, object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
        for (Transform* child : o->transform.children()) stack.push_back(child->gameObject());
    }
    // Only the top object is queued. FlushDestroys walks the subtree again, as callbacks may have
    // changed it by then.
    destroyQueue_.push_back(object);
}

void World::DestroyComponent(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    componentDestroyQueue_.push_back(component);
    NoteHierarchyChange();
}

// The mark goes on the root because ApplySceneSwitch looks only at roots; marking a child
// therefore keeps its whole tree.
void World::MarkDontDestroyOnLoad(GameObject* object) {
    GameObject* root = object;
    while (root->transform.parent()) root = root->transform.parent()->gameObject();
    root->dontDestroyOnLoad_ = true;
}

// OnDisable or OnDestroy may lead back here. The inner call then uses its own lists, since
// clearing the shared ones would wipe the batch the outer call is still working through.
void World::FlushDestroys() {
    if (flushingDestroys_) {
        DestroyScratch own;
        FlushDestroys(own);
        return;
    }
    flushingDestroys_ = true;
    FlushDestroys(destroyScratch_);
    flushingDestroys_ = false;
}

void World::FlushDestroys(DestroyScratch& scratch) {
    if (!delayedDestroys_.empty()) {
        // Collect first: DestroyObject may not run while we walk the list.
        std::vector<GameObject*>& due = scratch.due;
        due.clear();
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (Time::time + kTimeSlack < d.at) return false;
            due.push_back(d.object);
            return true;
        });
        for (GameObject* o : due) DestroyObject(o, 0);
    }
    // The queues are swapped out before any callback runs, so whatever OnDestroy destroys lands in
    // the emptied queues and is handled by another turn of this loop.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*>& objects = scratch.objects;
        std::vector<Component*>& components = scratch.components;
        objects.clear();
        components.clear();
        objects.swap(destroyQueue_);
        components.swap(componentDestroyQueue_);

        // Roots of this batch: an object under a flagged parent goes with that parent.
        std::erase_if(objects, [](GameObject* o) {
            Transform* p = o->transform.parent();
            return p && p->gameObject()->destroying_;
        });
        // A component whose object is going anyway is finished with the object.
        std::erase_if(components, [](Component* c) { return c->gameObject_->destroying_; });
        std::vector<GameObject*>& subtree = scratch.subtree;
        subtree.clear();
        for (GameObject* root : objects) {
            std::vector<GameObject*>& stack = scratch.stack;
            stack.assign(1, root);
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                subtree.push_back(o);
                for (Transform* child : o->transform.children()) stack.push_back(child->gameObject());
            }
        }
        auto finish = [this](Component* c) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            StopAllRoutines(c);
            if (c->awoken_) c->OnDestroy();  // never created, nothing to undo
            // Catches a routine that OnDestroy itself started.
            StopAllRoutines(c);
        };
        for (GameObject* o : subtree)
            for (size_t i = 0; i < o->components_.size(); ++i) finish(o->components_[i].get());
        for (Component* c : components) finish(c);

        // Forget the pointers before the memory goes.
        std::vector<Component*>& dead = scratch.dead;
        // Gathered only after the callbacks, so a component they attached to a dying object is
        // forgotten too.
        dead.clear();
        for (GameObject* o : subtree)
            for (auto& c : o->components_) dead.push_back(c.get());
        for (Component* c : components) dead.push_back(c);
        std::sort(dead.begin(), dead.end());
        auto isDead = [&dead](Component* c) { return std::binary_search(dead.begin(), dead.end(), c); };
        for (Component* c : dead) {
            components_[c->worldSlot_] = nullptr;
            // A component dropped from updatable_ keeps its old slot number, which may now belong
            // to another, so the place is cleared only if it still holds this one.
            if (c->updateSlot_ < updatable_.size() && updatable_[c->updateSlot_] == c) {
                updatable_[c->updateSlot_] = nullptr;
                gates_[c->updateSlot_] = {};
                ++updatableHoles_;
            }
        }
        componentHoles_ += dead.size();
        // With 10 places, 5 holes are left alone (10 is not above 10) and 6 trigger the compaction
        // (12 is).
        if (componentHoles_ * 2 > components_.size()) CompactComponents();
        if (updatableHoles_ * 2 > updatable_.size()) CompactUpdatable();
        if (!unstarted_.empty()) std::erase_if(unstarted_, isDead);
        // Only the lists a dead component may be in (by its bits) are looked through.
        uint64_t deadLists = 0;
        for (Component* c : dead) deadLists |= c->typeListBits_;
        for (size_t slot = 0; slot < typeLists_.size(); ++slot)
            if (TypeList* list = typeLists_[slot].get(); list && (deadLists & TypeListBit(slot)))
                std::erase_if(list->entries, [&](const TypeEntry& e) { return isDead(e.component); });
        // Takes in routines that another component's callback started on a dead owner. It has to
        // happen while the owner is still in memory.
        for (auto& e : routines_)
            if (e->root && isDead(e->owner)) KillEntry(*e);
        std::sort(subtree.begin(), subtree.end());  // from here on only asked what it holds
        auto inSubtree = [&subtree](GameObject* o) { return std::binary_search(subtree.begin(), subtree.end(), o); };
        // Otherwise a delay still running would later hand a freed pointer to DestroyObject.
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) { return inSubtree(d.object); });
        for (Component* c : components) {
            GameObject* owner = c->gameObject_;
            owner->lookups_.clear();
            ++owner->componentsVersion_;
            std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (GameObject* root : objects) {
            if (Transform* p = root->transform.parent()) std::erase(p->children_, &root->transform);
            root->transform.parent_ = nullptr;
        }
        // Freed in creation order, as the objects were made.
        std::sort(subtree.begin(), subtree.end(), [](GameObject* a, GameObject* b) { return a->worldSlot_ < b->worldSlot_; });
        // Resetting leaves a null in place, so the slots of the surviving objects stay right until
        // CompactObjects renumbers them.
        for (GameObject* o : subtree) objects_[o->worldSlot_].reset();
        objectHoles_ += subtree.size();
        if (objectHoles_ * 2 > objects_.size()) CompactObjects();
    }
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, int buildIndex, std::function<void()> builder) {
    for (auto& s : scenes_)
        if (s.name == name) {
            s.buildIndex = buildIndex;
            s.builder = std::move(builder);
            return;
        }
    scenes_.push_back({name, buildIndex, std::move(builder)});
}

bool World::HasScene(const std::string& name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
}

std::vector<Scene> World::RegisteredScenes() const {
    std::vector<Scene> out;
    for (auto& s : scenes_) out.push_back({s.name, s.buildIndex});
    std::sort(out.begin(), out.end(), [](const Scene& a, const Scene& b) { return a.buildIndex < b.buildIndex; });
    return out;
}

// The last valid request in a frame wins. An unknown name leaves an earlier request standing.
void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
        return;
    }
    pendingScene_ = name;
}

void World::LoadSceneImmediate(const std::string& name) {
    LoadScene(name);
    ApplySceneSwitch();
}

void World::ApplySceneSwitch() {
    if (pendingScene_.empty()) return;
    // Cleared before anything is destroyed or built, so a LoadScene made by a callback or the
    // builder survives as a new request for the next switch.
    std::string name = std::exchange(pendingScene_, std::string());
    for (auto& o : objects_)
        if (o && !o->transform.parent() && !o->dontDestroyOnLoad_) DestroyObject(o.get(), 0);
    FlushDestroys();
    BuildScene(name);
    // By now Awake and OnEnable of the new scene have run, but Start has not; that waits for the
    // next Step.
    if (hooks.prepare) hooks.prepare();
}

void World::BuildScene(const std::string& name) {
    for (auto& s : scenes_)
        if (s.name == name) {
            // Set before the builder runs, so the builder and the Awake calls already see the new
            // scene as active.
            active_ = Scene{s.name, s.buildIndex};
            auto builder = s.builder;  // the builder may register scenes
            if (builder) RunSceneBuilder(builder);
            return;
        }
}

void World::RunSceneBuilder(const std::function<void()>& builder) {
    if (building_) {  // a nested build joins the running one
        builder();
        return;
    }
    // Clears the flag even if the builder throws; otherwise later components would be queued and
    // not created.
    struct Scope {
        bool& flag;
        explicit Scope(bool& f) : flag(f) { flag = true; }
        ~Scope() { flag = false; }
    };
    {
        Scope scope(building_);
        builder();
    }
    // Creation order; a component added by one of these calls is created at once, as at run time.
    std::vector<Component*> queued;
    queued.swap(pendingCreate_);
    // A component destroyed during the build is skipped and keeps awoken_ false, so FlushDestroys
    // calls neither OnDisable nor OnDestroy on it.
    for (Component* c : queued)
        if (!c->destroying_) RunCreate(c);
}

}  // namespace Engine
