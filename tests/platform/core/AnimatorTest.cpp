/*
 * Drives Animator through states, parameters and clips one frame at a time and reads the result
 * from the transform, sprite or UI element it writes to. Parameters set between frames take effect
 * on the next step, where a transition may change the state. Two tests cover resting, where an
 * animator skips work while nothing can change, and compare a hidden one with a twin that is never
 * hidden. The last tests cover particle bursts, which must clean up after themselves and leave the
 * game's random numbers alone.
 */
#include <gtest/gtest.h>

#include "platform/core/Animator.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "support/WorldFixture.h"

using namespace Engine;
using P = AnimationClip::Property;

namespace {

class AnimatorTest : public Testing::WorldFixture {
protected:
    Animator* anim = nullptr;
    SpriteRenderer* sprite = nullptr;
    // Collects only the main animator's clip ends; the twin has no such subscription.
    std::vector<std::string> ends;
    Subscription endSub;

    void SetUp() override {
        WorldFixture::SetUp();
        auto* o = GameObject::Create("Gem");
        sprite = o->AddComponent<SpriteRenderer>();
        anim = o->AddComponent<Animator>();
        AddStates(anim);
        endSub = anim->onClipEnd.Subscribe([this](const std::string& s) { ends.push_back(s); });
    }

    // idle (holds still), pop (0.4 s), warn (a turning loop); "destory" pops, "overflow" warns.
    static void AddStates(Animator* anim) {
        // Added first below, and the state the tests find after the first step without calling
        // Play.
        AnimationClip idle{"idle", 1, true, {}, {}};
        AnimationClip pop{"pop", 0.4f, false, {}, {}};
        // Both curves fall from 1 to 0 over 0.4 s, so 0.2 s into the clip scale and alpha are each
        // about 0.5.
        pop.Add(P::Scale, AnimationCurve::Linear(0, 1, 0.4f, 0)).Add(P::Alpha, AnimationCurve::Linear(0, 1, 0.4f, 0));
        AnimationClip warn{"warn", 0.5f, true, {}, {}};
        // Turns 90 degrees in 0.5 s, which is 3 degrees a frame at 60 frames a second.
        warn.Add(P::Rotation, AnimationCurve::Linear(0, 0, 0.5f, 90));
        anim->AddState("idle", idle);
        anim->AddState("pop", pop);
        anim->AddState("warn", warn);
        // Leaves from whichever state is current, so the trigger works from idle and from warn
        // alike.
        anim->AddTransition("Any", "pop").WhenTrigger("destory");
        anim->AddTransition("idle", "warn").WhenBool("overflow", true);
        anim->AddTransition("warn", "idle").WhenBool("overflow", false);
    }

    // A second animator with the same states, which is never hidden.
    Animator* Twin() {
        auto* o = GameObject::Create("Twin");
        o->AddComponent<SpriteRenderer>();
        auto* twin = o->AddComponent<Animator>();
        AddStates(twin);
        return twin;
    }
};

TEST_F(AnimatorTest, BoolsSwitchStatesBothWays) {
    Step();
    EXPECT_TRUE(anim->IsInState("idle"));
    EXPECT_FALSE(anim->GetBool("overflow"));  // unset reads false
    anim->SetBool("overflow", true);
    Step();
    EXPECT_TRUE(anim->IsInState("warn"));
    Step(15);  // a quarter second into the looping clip
    // Half of the 0.5 s loop gives half of its 90 degrees; the margin of 2 is less than one
    // frame's turn.
    EXPECT_NEAR(anim->transform().localRotation, 45, 2);
    anim->SetBool("overflow", false);
    Step();
    EXPECT_TRUE(anim->IsInState("idle"));
    EXPECT_TRUE(ends.empty());  // looping clips never end
}

TEST_F(AnimatorTest, AStillAnimatorRestsUntilAParameterChanges) {
    Step(3);
    EXPECT_FALSE(anim->IsResting());  // only when nothing else writes what it writes
    // Resting is opt-in, because a resting animator no longer writes its values and would not
    // correct another writer's change.
    anim->restsWhenStill = true;
    Step(2);
    EXPECT_TRUE(anim->HoldsStill());
    anim->SetBool("overflow", false);  // what it holds already: still at rest
    EXPECT_TRUE(anim->IsResting());
    // A real change of value wakes it at once, before the next step, so that step can take the
    // transition.
    anim->SetBool("overflow", true);
    EXPECT_FALSE(anim->IsResting());
    Step();
    EXPECT_TRUE(anim->IsInState("warn"));
    Step(15);
    EXPECT_NEAR(anim->transform().localRotation, 45, 2);
    EXPECT_FALSE(anim->IsResting());  // a turning loop keeps playing
    anim->SetBool("overflow", false);
    Step(3);
    EXPECT_TRUE(anim->IsInState("idle"));
    EXPECT_TRUE(anim->HoldsStill());
    // By now it is back at rest in idle, so this shows that a trigger wakes it as a bool does.
    anim->SetTrigger("destory");
    Step();
    EXPECT_TRUE(anim->IsInState("pop"));
    StepSeconds(0.2f);
    EXPECT_NEAR(anim->transform().localScale.x, 0.5f, 0.05f);
}

TEST_F(AnimatorTest, AHiddenAnimatorSleepsAndShowsThePoseItWouldHaveReached) {
    Animator* twin = Twin();
    // Both get the parameter on the same frame, so from here on any difference comes from hiding
    // alone.
    for (Animator* a : {anim, twin}) a->SetBool("overflow", true);
    Step(10);
    anim->SetHidden(true);
    EXPECT_TRUE(anim->IsResting());  // its loop can only go round
    const float turn = anim->transform().localRotation;
    // A loop lasts 30 frames, so 47 frames are one full round and 17 frames more. The twin
    // therefore stands at another angle, and the unequal check below means something.
    Step(47);
    EXPECT_EQ(anim->transform().localRotation, turn);  // no work while hidden
    EXPECT_NE(twin->transform().localRotation, turn);
    anim->SetHidden(false);  // between frames: the next one may be drawn before its update
    EXPECT_FALSE(anim->IsResting());
    // The sleeping time must be made up inside SetHidden itself, as no step has run since.
    EXPECT_NEAR(anim->transform().localRotation, twin->transform().localRotation, 1e-3f);
    EXPECT_NEAR(anim->normalizedTime(), twin->normalizedTime(), 1e-5f);
    // Catching up once is not enough: both must also keep the same pace afterwards.
    Step(7);
    EXPECT_NEAR(anim->transform().localRotation, twin->transform().localRotation, 1e-3f);

    // A parameter set while hidden wakes it: the state changes on the same frame as without
    // hiding, and once the new clip has ended it sleeps again.
    anim->SetHidden(true);
    Step(2);
    ASSERT_TRUE(anim->IsResting());
    for (Animator* a : {anim, twin}) a->SetTrigger("destory");
    EXPECT_FALSE(anim->IsResting());
    Step();
    EXPECT_TRUE(anim->IsInState("pop"));
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, twin->transform().localScale.x);
    // 0.2 s and 0.3 s together pass the clip's 0.4 s, so its end is reported even though the
    // animator is hidden.
    StepSeconds(0.3f);
    EXPECT_EQ(ends, std::vector<std::string>{"pop"});
    EXPECT_TRUE(anim->IsResting());
    anim->SetHidden(false);
    // The finished pop holds its last value, a scale of 0, when shown again.
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 0);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndClipEndIsReportedOnce) {
    Step();
    anim->SetTrigger("destory");
    Step();
    EXPECT_TRUE(anim->IsInState("pop"));
    EXPECT_FALSE(anim->GetTrigger("destory"));  // used up
    StepSeconds(0.2f);
    EXPECT_NEAR(anim->transform().localScale.x, 0.5f, 0.05f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f);
    StepSeconds(0.3f);
    EXPECT_EQ(ends, std::vector<std::string>{"pop"});
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 0);
    // A finished clip that does not loop stays in its state; more frames must not report the end
    // again.
    Step(10);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AnimatorTest, SpeedStretchesTheClip) {
    // At a third of the speed the 0.4 s clip takes 1.2 s: still running after 0.5 s, finished
    // after 1.25 s.
    anim->speed = 1.f / 3;
    Step();
    anim->SetTrigger("destory");
    Step();
    StepSeconds(0.5f);
    EXPECT_TRUE(ends.empty());
    StepSeconds(0.75f);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesWhenTheClipEnds) {
    // Needs no parameter: the end of the clip alone triggers it, which is why 0.45 s of the 0.4 s
    // pop ends in idle.
    anim->AddTransition("pop", "idle").AfterClipEnds();
    std::vector<std::string> events;
    auto sub = anim->onAnimationEvent.Subscribe([&](const std::string& e) { events.push_back(e); });
    AnimationClip hit{"hit", 0.2f, false, {}, {}};
    hit.AddEvent(0.1f, "impact");
    anim->AddState("hit", hit);
    anim->Play("hit");
    // Past the event at 0.1 s but short of the clip's end at 0.2 s, so the event must come from
    // crossing its time and not from the clip finishing.
    StepSeconds(0.15f);
    EXPECT_EQ(events, std::vector<std::string>{"impact"});
    anim->Play("pop");
    StepSeconds(0.45f);
    EXPECT_TRUE(anim->IsInState("idle"));
}

TEST_F(AnimatorTest, UIElementsMoveFromTheirRestPositionAndFadeAsAGroup) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* banner = GameObject::Create("LevelUp", &canvas->transform);
    auto* rt = banner->AddComponent<RectTransform>();
    rt->anchoredPosition = {10, 200};
    auto* a = banner->AddComponent<Animator>();
    AnimationClip slide{"slide", 0.5f, false, {}, {}};
    // The position curve is an offset from the rest position: halfway it adds 50 to 200 and gives
    // 250. X has no curve and must stay at 10.
    slide.Add(P::PositionY, AnimationCurve::Linear(0, 0, 0.5f, 100)).Add(P::Alpha, AnimationCurve::Linear(0, 1, 0.5f, 0));
    a->AddState("slide", slide);
    StepSeconds(0.25f);
    EXPECT_NEAR(rt->anchoredPosition.y, 250, 3);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 10);
    // The test adds no CanvasGroup, so animating alpha on a UI element has to supply one; it fades
    // the children along with the element.
    ASSERT_NE(banner->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_NEAR(banner->GetComponent<CanvasGroup>()->alpha, 0.5f, 0.05f);
    a->Play("slide");  // replays from the rest position, not from where it ended
    // Checked without a step, so Play itself must put the element back at its start.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 200);
}

TEST_F(AnimatorTest, ParticleBurstTakesItsStartColourAndRemovesItself) {
    auto* o = GameObject::Create("Burst");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->startColor = Color::Hex(0x33CC66);  // set after creation, before the first update
    ps->burstCount = 12;
    Step();
    ASSERT_EQ(ps->particleCount(), 12);
    for (auto& p : ps->particles()) EXPECT_EQ(p.color.g, ps->startColor.g);
    EXPECT_TRUE(ps->isPlaying());
    StepSeconds(1.f);
    // Looked up by name because the pointers from the start of the test are no longer valid once
    // the object has gone.
    EXPECT_EQ(world().Find("Burst"), nullptr);
}

TEST_F(AnimatorTest, ParticlesLeaveTheGameRandomSequenceAlone) {
    Random::InitState(7);
    int expected = Random::Range(0, 1000000);
    // The same seed again, so the draw after the burst equals the first unless the particles took
    // numbers from this sequence.
    Random::InitState(7);
    GameObject::Create("Burst")->AddComponent<ParticleSystem>()->burstCount = 40;
    Step(3);
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

}  // namespace
