/*
 * Checks when routines resume, and what ends them early, by counting frames on a stepped clock.
 * Tests start a routine through its owning component, advance the world with Step or StepSeconds,
 * and then read what the routine recorded in the component. A routine runs at once up to its first
 * wait, so the frame it starts on matters for the expected numbers. Stopping it, or hiding or
 * destroying its owner, must end it without running the code after the wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/RoutineExtension.h"
#include "support/WorldFixture.h"

using Engine::Component;
using Engine::GameObject;
using Engine::Routine;

namespace {

// The routines write to these fields, so a test can tell how far each one got after the steps.
class Runner : public Component {
public:
    std::vector<int64_t> marks;  // frame numbers at which the routine reached its marks
    bool finished = false;

    Routine Wait(float seconds) {
        marks.push_back(Engine::Time::frameCount);
        co_await Engine::WaitForSeconds{seconds};
        marks.push_back(Engine::Time::frameCount);
        finished = true;
    }
    // With frames at 0 the loop would not wait at all and the mark would be set at once.
    Routine Inner(int frames) {
        for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
        marks.push_back(Engine::Time::frameCount);
    }
    // The -1 can't be a frame number, so its place in the list shows when the caller went on.
    Routine Outer() {
        co_await Inner(2);
        co_await Inner(1);
        marks.push_back(-1);
    }
    Routine AtEndOfFrame() {
        co_await Engine::EndOfFrame{};
        endOfFrameHits++;
        co_await Engine::EndOfFrame{};
        endOfFrameHits++;
    }
    // The owner goes inactive while its own routine is still running, so the routine must reach
    // the wait and then never set finished.
    Routine DisableSelfThenWait() {
        gameObject()->SetActive(false);
        co_await Engine::NextFrame{};
        finished = true;
    }
    int endOfFrameHits = 0;
};

class RoutineTest : public Testing::WorldFixture {
protected:
    Runner* MakeRunner() { return GameObject::Create("runner")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheSameFrameEveryRun) {
    for (int run = 0; run < 3; ++run) {
        // Starting from a fresh world each time brings the frame count back, so all three runs can
        // expect the same frames.
        Engine::World::Reset();
        auto* r = MakeRunner();
        Step();
        r->StartRoutine(r->Wait(0.1f));
        Step(10);
        ASSERT_EQ(r->marks.size(), 2u);
        EXPECT_EQ(r->marks[0], 1);
        EXPECT_EQ(r->marks[1], 7) << "0.1 s at 1/60 s is six frames later";
    }
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheCallerGoesOn) {
    auto* r = MakeRunner();
    r->StartRoutine(r->Outer());
    Step(5);
    // Started on frame 0, the first inner routine waits two frames and marks 2, the second waits
    // one more and marks 3, and the caller then adds -1.
    EXPECT_EQ(r->marks, (std::vector<int64_t>{2, 3, -1}));
    EXPECT_EQ(world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopAndDisableEndWaitsWithoutResuming) {
    auto* r = MakeRunner();
    auto h = r->StartRoutine(r->Wait(0.05f));
    r->StopRoutine(h);
    r->StartRoutine(r->Wait(0.05f));
    r->StopAllRoutines();
    // Ten frames are well past the three that 0.05 s takes, so a wait still alive would have
    // finished.
    Step(10);
    EXPECT_FALSE(r->finished);

    r->StartRoutine(r->Wait(0.05f));
    // Hidden and shown again with no step between: the wait must end at the hiding, not just pause
    // until the owner is back.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Step(10);
    EXPECT_FALSE(r->finished);
    EXPECT_EQ(world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatHidesItsOwnerEndsSafely) {
    auto* r = MakeRunner();
    r->StartRoutine(r->DisableSelfThenWait());
    Step(3);
    EXPECT_FALSE(r->finished);
    EXPECT_EQ(world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    auto* r = MakeRunner();
    r->StartRoutine(r->Wait(1.f));
    Engine::Destroy(r->gameObject());
    // The wait would be over after 60 frames, so 80 show that it neither resumed nor lingered.
    Step(80);
    EXPECT_EQ(world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterUpdates) {
    auto* r = MakeRunner();
    Step();
    r->StartRoutine(r->AtEndOfFrame());
    // Starting runs only up to the first end-of-frame wait, and no frame has ended yet.
    EXPECT_EQ(r->endOfFrameHits, 0);
    Step();
    EXPECT_EQ(r->endOfFrameHits, 1);
    Step();
    EXPECT_EQ(r->endOfFrameHits, 2);
}

TEST_F(RoutineTest, DelayCallsOnceAndHidingTheOwnerCancels) {
    auto* r = MakeRunner();
    int calls = 0;
    Corvane::RoutineExtension::Delay(r, 0.5f, [&] { ++calls; });
    StepSeconds(0.4f);
    EXPECT_EQ(calls, 0);
    // 0.4 s and 0.2 s make 0.6 s, which is past the 0.5 s delay.
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);

    Corvane::RoutineExtension::Delay(r, 0.5f, [&] { ++calls; });
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    StepSeconds(1.f);
    EXPECT_EQ(calls, 1);

    // The unstarted form is started by its caller.
    r->StartRoutine(Corvane::RoutineExtension::Delay(0.1f, [&] { ++calls; }));
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 2);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    auto* r = MakeRunner();
    r->gameObject()->SetActive(false);
    // The capture has to exist before the refused start so that its one error is collected.
    Engine::Log::Capture log;
    auto h = r->StartRoutine(r->Wait(0.1f));
    EXPECT_FALSE(h);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
