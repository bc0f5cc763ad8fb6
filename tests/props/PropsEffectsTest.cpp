/*
 * Runs the snow effect on a simulated clock and checks how it starts, fades, ends and restarts.
 * The effect is tied to its object's active flag: switching the object on begins a run, and at the
 * end of the run the effect switches the object off itself. The fixture therefore leaves the
 * object off, and each test chooses the moment the clock starts to count.
 */
#include <gtest/gtest.h>

#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/SpriteRenderer.h"
#include "props/PropsEffects.h"
#include "support/WorldFixture.h"

namespace {

class SnowFallTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        object = Engine::GameObject::Create("Snow");
        frost = Engine::GameObject::Create("Frost", &object->transform)->AddComponent<Engine::SpriteRenderer>();
        snow = object->AddComponentWith<Corvane::SnowFall>([&](Corvane::SnowFall& s) {
            s.frost = frost;
            s.duration = 2;
        });
        object->SetActive(false);
    }
    Engine::GameObject* object = nullptr;
    Engine::SpriteRenderer* frost = nullptr;
    Corvane::SnowFall* snow = nullptr;
};

TEST_F(SnowFallTest, SnowsForItsDurationThenHidesAndRestartsWhenShownAgain) {
    object->SetActive(true);
    StepSeconds(1);
    EXPECT_GT(snow->flakeCount(), 5);
    EXPECT_NEAR(frost->color.a, snow->frostAlpha, 1e-4);
    StepSeconds(0.9f);
    EXPECT_LT(frost->color.a, snow->frostAlpha);  // fading out
    // 1 + 0.9 + 0.2 = 2.1 seconds, just past the duration of 2.
    StepSeconds(0.2f);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(snow->flakeCount(), 0);

    // A new freeze while it still shows starts it over.
    object->SetActive(true);
    StepSeconds(1.5f);
    object->SetActive(false);
    object->SetActive(true);
    // By now the object has snowed for 3 seconds in total, so it can still be active only if the
    // second start reset the clock; 0.6 more brings that second run to 2.1.
    StepSeconds(1.5f);
    EXPECT_TRUE(object->activeSelf());
    StepSeconds(0.6f);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(SnowFallTest, ReducedMotionSnowsAQuarterAsManyFlakesForAsLong) {
    auto flakesAfterOneSecond = [&](int motion) {
        Engine::PreferenceStore::SetInt("setting_motion", motion);
        // A run from the call before is still going after its one second, so it is switched off
        // first to make the next count begin with a new run.
        object->SetActive(false);
        object->SetActive(true);
        StepSeconds(1);
        return snow->flakeCount();
    };
    const int full = flakesAfterOneSecond(1);
    const int reduced = flakesAfterOneSecond(0);
    EXPECT_GT(reduced, 0);
    // With 40 flakes in full motion, 9 to 11 would pass.
    EXPECT_NEAR(reduced, full / 4.0, 1.5);
    EXPECT_NEAR(frost->color.a, snow->frostAlpha, 1e-4);  // the sheet shows in full
    StepSeconds(1.1f);
    EXPECT_FALSE(object->activeSelf());  // and goes after the same duration
}

TEST_F(SnowFallTest, FlakesLeaveTheGameRandomSequenceAlone) {
    Engine::Random::InitState(99);
    const int expected[3] = {Engine::Random::Range(0, 1000), Engine::Random::Range(0, 1000), Engine::Random::Range(0, 1000)};
    // The same seed replays the same three numbers, unless the snow draws from the shared
    // generator in between.
    Engine::Random::InitState(99);
    object->SetActive(true);
    StepSeconds(1);
    for (int e : expected) EXPECT_EQ(Engine::Random::Range(0, 1000), e);
}

}  // namespace
