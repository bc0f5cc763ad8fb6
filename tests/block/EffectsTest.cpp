/*
 * Covers the pool of line-clear effects and the life of one effect from its first use to its
 * reuse. The pool keeps a queue for each key: Create takes the object returned longest ago or
 * makes one from the template, and Destory switches an object off and queues it. A controller
 * needs a frame to start before it can play; PlayAnim then shows its child, and the end of the
 * animation is reported through the callback and hides the child again.
 */
#include <gtest/gtest.h>

#include "block/Effects.h"
#include "platform/core/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::EffectController;
using Corvane::ObjectPoolUtils;

class EffectsTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        pool = Engine::GameObject::Create("Pool")->AddComponent<ObjectPoolUtils>();
        effectTemplate = Engine::Prefab{[this] {
            ++made;
            return Corvane::BuildLineClearEffect(nullptr, nullptr, 5, 0.6f);
        }};
    }
    ObjectPoolUtils* pool = nullptr;
    Engine::Prefab effectTemplate;
    // Counts runs of the template, which tells a new object from a reused one.
    int made = 0;
};

TEST_F(EffectsTest, PoolMakesCopiesForANewKeyAndHandsReturnedOnesOutOldestFirst) {
    auto* a = pool->Create("effect", effectTemplate, {1, 2, 0}, 0);
    auto* b = pool->Create("effect", effectTemplate, {3, 4, 0}, 90);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool->cache.count("effect"), 1u);
    EXPECT_EQ(b->transform.localPosition, (Engine::Vector3{3, 4, 0}));
    EXPECT_EQ(b->transform.localRotation, 90.f);
    pool->Destory("effect", a);
    pool->Destory("effect", b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->PooledCount("effect"), 2u);
    // This one was returned first, so it comes out first, and it takes the new position in place
    // of its old one.
    EXPECT_EQ(pool->Create("effect", effectTemplate, {5, 6, 0}, 0), a);
    EXPECT_EQ(pool->Create("effect", effectTemplate, {0, 0, 0}, 0), b);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform.localPosition, (Engine::Vector3{5, 6, 0}));
    // Another key has its own queue.
    pool->Create("other", effectTemplate, {}, 0);
    EXPECT_EQ(made, 3);
}

TEST_F(EffectsTest, AnEffectPlaysOnceTintedAndReportsItsEndThenHidesItsChild) {
    auto* object = pool->Create("effect", effectTemplate, {}, 0);
    auto* effect = object->GetComponent<EffectController>();
    Step();  // the controller finds its relay on start
    EXPECT_FALSE(effect->effect->activeSelf());
    std::vector<std::string> ends;
    effect->AnimEndCallback = [&](const std::string& action) { ends.push_back(action); };
    Engine::Color green = Engine::Color::Hex(0x25AD49);
    effect->SetColor(green);
    effect->SetEffectRotation({0, 0, 90});
    EXPECT_EQ(effect->Background->color, green);
    EXPECT_EQ(effect->BlurBackground->color, green);
    EXPECT_EQ(effect->effect->transform.rotation(), 90.f);
    effect->PlayAnim();
    EXPECT_TRUE(effect->effect->activeSelf());
    StepSeconds(0.2f);
    // 0.2 s is still inside the animation; 0.6 s in total is past its end.
    EXPECT_TRUE(ends.empty());
    StepSeconds(0.4f);
    EXPECT_EQ(ends, std::vector<std::string>{"end"});
    EXPECT_FALSE(effect->effect->activeSelf());
    StepSeconds(1);
    EXPECT_EQ(ends.size(), 1u);

    // Handed out again: hidden until shown, and it plays from the start.
    pool->Destory("effect", object);
    ASSERT_EQ(pool->Create("effect", effectTemplate, {2, 0, 0}, 0), object);
    EXPECT_FALSE(effect->effect->activeSelf());
    // No frame is needed before playing this time, as the controller already started during its
    // first use.
    effect->PlayAnim();
    StepSeconds(0.6f);
    // The callback set before the return to the pool is still attached, so code that takes out a
    // pooled effect has to set its own.
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
