/*
 * Steps one praise object through its lifetime and checks that its alpha holds at 1, then falls in
 * small steps, and that the object is gone at the end. The frame counts come from the object's own
 * times.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "classic/PraiseSpawnerManager.h"
#include "platform/core/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

class PraiseUITest : public Testing::WorldFixture {};

// The praise stays fully shown, then fades out smoothly over its last moments and is removed.
TEST_F(PraiseUITest, FadesOutBeforeItIsRemoved) {
    auto* object = Engine::GameObject::Create("Praise");
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    auto* praise = object->AddComponent<Corvane::PraiseUI>();
    praise->spriteRenderer = sprite;
    praise->Setup(nullptr);
    const int frames = static_cast<int>(praise->destoryTimeMax / kStep);
    const int fadeFrames = static_cast<int>(praise->fadeTime / kStep);
    float previous = 1;
    float lowest = 1;
    for (int frame = 1; frame < frames; ++frame) {
        Step();
        ASSERT_TRUE(world().FindObjectOfType<Corvane::PraiseUI>()) << "removed early, frame " << frame;
        const float a = sprite->color.a;
        // The extra frame allows for the cut-off in the two divisions above.
        if (frame < frames - fadeFrames - 1) {
            EXPECT_FLOAT_EQ(a, 1) << "frame " << frame;
        }
        EXPECT_LE(a, previous) << "frame " << frame;
        // An even fade drops 1 / fadeFrames a frame; less than three times that is allowed.
        EXPECT_LT(previous - a, 3.f / static_cast<float>(fadeFrames)) << "a jump at frame " << frame;
        previous = a;
        lowest = std::min(lowest, a);
    }
    EXPECT_LT(lowest, 0.1f);  // nearly gone before it disappears
    Step(3);
    EXPECT_FALSE(world().FindObjectOfType<Corvane::PraiseUI>());
}

}  // namespace
