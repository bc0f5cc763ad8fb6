/*
 * Steps a world frame by frame and compares the callbacks its components receive with the expected
 * order. Recorder components append "tag.Method" strings to one shared list, which the fixture
 * empties before a test and the tests empty again between phases, so a comparison covers what
 * happened since. The other components set up harder cases: creation during an update, resting
 * until a counter changes, and creation inside Awake. Later tests cover lookup by type,
 * transforms, and scenes built or switched through the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/WorldFixture.h"

using Engine::Component;
using Engine::GameObject;

namespace {

std::vector<std::string> g_calls;

// Logs its callbacks under a tag, so that several recorders can be told apart in one list.
// Arguments given to AddComponent reach the constructor, which is how tests set the tag before
// Awake logs it.
class Recorder : public Component {
public:
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_calls.push_back(tag + (p ? ".Pause" : ".Resume")); }
};

// Adds a second recorder during its first update.
class Spawner : public Component {
public:
    void Update() override {
        // Update runs again in later frames; without this guard each of them would add another
        // child.
        if (spawned) return;
        spawned = true;
        GameObject::Create("child")->AddComponent<Recorder>("late");
    }
    bool spawned = false;
};

// Rests after each update until `counter` changes; bumps `bump` (when set) in its own update.
class Sleeper : public Component {
public:
    std::string tag;
    // With no counter set, no change can end the rest and the component sleeps until WakeNow is
    // called.
    const uint64_t* counter = nullptr;
    uint64_t* bump = nullptr;
    void Update() override {
        g_calls.push_back(tag + ".Update");
        if (bump) ++*bump;
        Rest(counter);
    }
    // Lets a test call Wake from outside the component.
    void WakeNow() { Wake(); }
};

class LifecycleTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The list outlives a single test, so it is emptied once the base fixture has set up the
        // world.
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, CallsRunInTheFixedOrderAndStopAfterDestroy) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame and runs once, ahead of that frame's Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));

    g_calls.clear();
    Engine::Destroy(go);
    Step();  // destroyed at the end of the frame in which Destroy was called
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    g_calls.clear();
    Step(3);
    // A world-wide message is a second way to reach a component, so it must not find the destroyed
    // one either.
    world().SendApplicationPause(true);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    // The child's Awake and OnEnable run at once within the spawner's update, but the child takes
    // no further part in this frame.
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndDelaysStart) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform);
    // The parent is switched off before the component is added, so Awake still runs while OnEnable
    // and Start wait for the parent to return.
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake"}));
    parent->SetActive(true);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    g_calls.clear();
    parent->SetActive(false);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch, which nobody touched; activeInHierarchy also depends
    // on the parents.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, UpdatesFollowEverySwitchOfEnabledActiveAndParent) {
    // Kept inactive at first, so that moving an object under it counts as switching that object
    // off.
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Start runs in this frame and is then cleared from the log. It is missing from the expected
    // list below because enabling a component again does not repeat it.
    Step();
    g_calls.clear();
    r->SetEnabled(false);
    Step();
    r->SetEnabled(true);
    Step();
    go->transform.SetParent(&hidden->transform);
    Step();
    hidden->SetActive(true);
    Step();
    hidden->SetActive(false);
    // Leaving the inactive parent switches the object on again in the same gap between frames, so
    // the log gets OnDisable and OnEnable in a row and the next frame updates as usual.
    go->transform.SetParent(nullptr);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.OnDisable", "r.OnEnable",
                                                 "r.Update", "r.OnDisable", "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, ARestingComponentWakesOnItsCounterStillThisFrameWhenItsTurnIsToCome) {
    uint64_t counter = 0;
    auto* first = GameObject::Create("first")->AddComponent<Sleeper>();
    auto* second = GameObject::Create("second")->AddComponent<Sleeper>();
    first->tag = "first";
    second->tag = "second";
    second->counter = &counter;
    // Both update once here and go to rest, the first without a counter and the second on the
    // value 0.
    Step();
    g_calls.clear();
    Step(3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(second->IsResting());
    first->bump = &counter;
    first->WakeNow();  // it updates before the second, and bumps the counter the second rests on
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.Update", "second.Update"}));
    // The second now rests on the value 1, so raising the counter to 2 wakes it. It updates once
    // and rests again, which is why two frames give a single call.
    first->bump = nullptr;
    ++counter;  // between frames: both look again, the first only when woken
    g_calls.clear();
    Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second.Update"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsAndDestroysChildren) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform);
    child->AddComponent<Recorder>();
    Engine::Destroy(parent, 0.5f);
    // 0.45 seconds is short of the 0.5 delay and the further 0.1 passes it. The count covers
    // parent and child, so reaching 0 shows that the child went too.
    StepSeconds(0.45f);
    EXPECT_EQ(world().ObjectCount(), 2u);
    StepSeconds(0.1f);
    EXPECT_EQ(world().ObjectCount(), 0u);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndDestroyed) {
    auto* a = GameObject::Create("a");
    auto* ra = a->AddComponent<Recorder>();
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), ra);
    a->SetActive(false);
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), nullptr);
    // The argument true includes inactive objects in the search.
    EXPECT_EQ(world().FindObjectOfType<Recorder>(true), ra);
    a->SetActive(true);
    Engine::Destroy(a);
    // A lookup by type skips the object as soon as Destroy is called, although it is removed at
    // the end of the frame.
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(a->GetComponent<Recorder>(), ra);  // still reachable until the frame ends
}

TEST_F(LifecycleTest, DestroyedComponentsLeaveEveryTypeListTheyAreIn) {
    // Lists made before and after the components, for their own type and for a base.
    EXPECT_TRUE(world().FindObjectsOfType<Sleeper>().empty());
    auto* a = GameObject::Create("a");
    a->AddComponent<Sleeper>();
    a->AddComponent<Recorder>();
    auto* b = GameObject::Create("b");
    auto* kept = b->AddComponent<Recorder>();
    // The base type counts all three: the Sleeper and Recorder on a, and the Recorder on b. The
    // Recorder list holds two of them.
    EXPECT_EQ(world().FindObjectsOfType<Component>(true).size(), 3u);
    EXPECT_EQ(world().FindObjectsOfType<Recorder>(true).size(), 2u);
    Engine::Destroy(a);
    Step();
    EXPECT_TRUE(world().FindObjectsOfType<Sleeper>(true).empty());
    // A list that missed the removal would still hold a pointer to a freed component, so the exact
    // contents are compared, not just the size.
    EXPECT_EQ(world().FindObjectsOfType<Recorder>(true), std::vector<Recorder*>{kept});
    EXPECT_EQ(world().FindObjectsOfType<Component>(true), std::vector<Component*>{kept});
}

TEST_F(LifecycleTest, WorldPositionFollowsParentScaleRotationAndPosition) {
    auto* parent = GameObject::Create("parent");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localScale = {2, 2, 1};
    parent->transform.localRotation = 90;
    auto* child = GameObject::Create("child", &parent->transform);
    child->transform.localPosition = {1, 0, 0};
    // The local point (1, 0) is doubled to (2, 0), turned by 90 degrees to (0, 2), then moved by
    // the parent's 10 to (10, 2).
    Engine::Vector3 p = child->transform.position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // SetPosition takes a world position and has to undo the parent's transform: the offset (-10,
    // 0) turned back is (0, 10), and halved it gives the local point (0, 5).
    child->transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform.position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform.position().y, 0, 1e-5);
    child->transform.SetParent(nullptr, true);
    EXPECT_NEAR(child->transform.position().x, 0, 1e-5);
}

}  // namespace

namespace {

// The start value -1 separates an Awake that never ran from one that ran before the data was set,
// which would leave 0.
struct SceneDataProbe : Engine::Component {
    int configured = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = configured; }
};

TEST_F(LifecycleTest, SceneDataIsInPlaceBeforeAwake) {
    // The function receives the new component before its Awake runs, so values stored in a scene
    // can be read there.
    auto* probe = Engine::GameObject::Create("Probe")->AddComponentWith<SceneDataProbe>([](SceneDataProbe& p) { p.configured = 7; });
    EXPECT_EQ(probe->seenInAwake, 7);
}

}  // namespace

namespace {

// Records in Awake whether a later sibling object already exists, and adds a helper on create.
struct Looker : Engine::Component {
    bool sawLate = false;
    void Awake() override {
        g_calls.push_back("look.Awake");
        sawLate = Engine::World::Instance().FindObjectOfType<Recorder>(true) != nullptr;
        gameObject()->AddComponent<Recorder>("helper");  // created at once, inside this Awake
    }
};

TEST_F(LifecycleTest, SceneBuildQueuesCreatesUntilTheBuilderReturns) {
    Looker* looker = nullptr;
    // Inside the builder no callback runs; creations are queued and handled in order once it
    // returns. The hidden object gets Awake but no OnEnable, and the one destroyed inside the
    // builder gets neither.
    world().RunSceneBuilder([&] {
        looker = GameObject::Create("looker")->AddComponent<Looker>();
        auto* hidden = GameObject::Create("hidden");
        hidden->AddComponent<Recorder>("hidden");
        hidden->SetActive(false);
        auto* flicker = GameObject::Create("flicker");
        flicker->AddComponent<Recorder>("flicker");
        flicker->SetActive(false);
        flicker->SetActive(true);  // still one OnEnable, after its Awake
        auto* gone = GameObject::Create("gone");
        gone->AddComponent<Recorder>("gone");
        Engine::Destroy(gone);
        GameObject::Create("late")->AddComponent<Recorder>("late");
        EXPECT_TRUE(g_calls.empty());
    });
    // The late object was created after the looker, yet the looker's Awake finds it, because the
    // whole scene exists before the first Awake.
    EXPECT_TRUE(looker->sawLate);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"look.Awake", "helper.Awake", "helper.OnEnable", "hidden.Awake",
                                                 "flicker.Awake", "flicker.OnEnable", "late.Awake", "late.OnEnable"}));
    g_calls.clear();
    Step();  // the destroyed one never ran, so it is not told it goes
    // Start and Update follow the order the components were added in.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"flicker.Start", "late.Start", "helper.Start", "flicker.Update",
                                                 "late.Update", "helper.Update"}));
}

TEST_F(LifecycleTest, LoadingASceneRunsItsBuilderAsABuild) {
    bool queued = false;
    world().RegisterScene("S", 0, [&] {
        GameObject::Create("a")->AddComponent<Recorder>();
        // Read inside the builder, where the component has been added but its Awake is still
        // waiting.
        queued = g_calls.empty() && world().IsBuildingScene();
    });
    world().LoadSceneImmediate("S");
    EXPECT_TRUE(queued);
    EXPECT_FALSE(world().IsBuildingScene());
    // The immediate load finishes the build before it returns, so both calls are present without a
    // step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

}  // namespace

namespace {

// Gives the index of the first matching call, or the size of the list when there is none, so a
// missing call counts as later than all others.
size_t Position(const std::string& call) {
    return static_cast<size_t>(std::find(g_calls.begin(), g_calls.end(), call) - g_calls.begin());
}

}  // namespace

// A run that draws draws a new scene once as the switch builds it: after the old scene is gone
// and the new one is awake, before anything of it starts; frames without a switch prepare nothing.
TEST_F(LifecycleTest, ASwitchedSceneIsPreparedOnceBuiltAndBeforeItStarts) {
    world().RegisterScene("A", 0, [] { GameObject::Create("a")->AddComponent<Recorder>("a"); });
    world().RegisterScene("B", 1, [] { GameObject::Create("b")->AddComponent<Recorder>("b"); });
    world().LoadSceneImmediate("A");
    std::vector<std::string> prepared;
    // Writes to two lists: the scene name shows which scene was active, and the entry in g_calls
    // fixes the moment among the lifecycle calls.
    world().hooks.prepare = [&] {
        prepared.push_back(world().GetActiveScene().name);
        g_calls.push_back("prepare");
    };
    Step();
    Step();
    EXPECT_TRUE(prepared.empty());
    // This call only asks for the switch. The log is cleared after it and still catches
    // a.OnDestroy, since the switch happens in a following step.
    world().LoadScene("B");
    g_calls.clear();
    Step();
    Step();
    EXPECT_EQ(prepared, std::vector<std::string>{"B"});
    // Without this check a missing prepare would sit at the end of the list and pass the next two
    // comparisons. The last line guards b.Start in the same way.
    ASSERT_LT(Position("prepare"), g_calls.size());
    EXPECT_LT(Position("a.OnDestroy"), Position("prepare"));
    EXPECT_LT(Position("b.OnEnable"), Position("prepare"));
    EXPECT_LT(Position("prepare"), Position("b.Start"));
    EXPECT_LT(Position("b.Start"), g_calls.size());
}
