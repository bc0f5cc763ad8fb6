/*
 * Places box colliders in a world and asks which of them a probe box touches. The probe is given
 * by centre and full size, and hits come back in the order the colliders were enabled. Enabled
 * colliders sit in a shared register, so the tests also check that hiding, disabling, destroying
 * and a world reset take them out.
 */
#include <gtest/gtest.h>

#include "platform/core/Physics2D.h"
#include "support/WorldFixture.h"

namespace {

using Engine::BoxCollider2D;
using Engine::Physics2D;

class Physics2DTest : public Testing::WorldFixture {
protected:
    // The size is set after the component is already enabled, so a query has to use the current
    // size and not one stored at enabling.
    BoxCollider2D* Box(const char* name, Engine::Vector3 at, Engine::Vector2 size, float scale = 1) {
        auto* o = Engine::GameObject::Create(name);
        o->transform.localPosition = at;
        o->transform.localScale = {scale, scale, 1};
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = size;
        return box;
    }
};

TEST_F(Physics2DTest, ProbeFindsOverlappingBoxesInEnableOrderWithScaleApplied) {
    auto* a = Box("a", {0, 0, 0}, {2, 2});
    auto* b = Box("b", {1.2f, 0, 0}, {2, 2}, 0.5f);  // spans x 0.7..1.7
    Box("far", {5, 5, 0}, {1, 1});
    // The probe spans x 0.75 to 1.05 and meets both boxes, as a ends at 1 and b begins at 0.7. The
    // next one spans 1.35 to 1.65 and misses a.
    EXPECT_EQ(Physics2D::OverlapBoxAll({0.9f, 0}, {0.3f, 0.3f}), (std::vector<BoxCollider2D*>{a, b}));
    EXPECT_EQ(Physics2D::OverlapBoxAll({1.5f, 0}, {0.3f, 0.3f}), (std::vector<BoxCollider2D*>{b}));
    EXPECT_TRUE(Physics2D::OverlapBoxAll({3, -3}, {0.3f, 0.3f}).empty());
    // A box under a moved parent follows it.
    auto* parent = Engine::GameObject::Create("parent");
    parent->transform.localPosition = {-4, 0, 0};
    a->gameObject()->transform.SetParent(&parent->transform);
    EXPECT_EQ(Physics2D::OverlapBoxAll({-4, 0.9f}, {0.3f, 0.3f}), (std::vector<BoxCollider2D*>{a}));
}

TEST_F(Physics2DTest, HiddenDisabledAndDestroyedBoxesTakeNoPart) {
    auto* a = Box("a", {0, 0, 0}, {1, 1});
    auto* b = Box("b", {0, 0, 0}, {1, 1});
    auto* c = Box("c", {0, 0, 0}, {1, 1});
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    Engine::Destroy(c->gameObject());
    // The destroyed object leaves at the end of this frame.
    Step();
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {0.3f, 0.3f}).empty());
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {0.3f, 0.3f}), (std::vector<BoxCollider2D*>{a}));
    Engine::World::Reset();
    // A collider left in the register after the reset would be a pointer into a world that is
    // gone.
    EXPECT_EQ(Physics2D::RegisteredCount(), 0u);
}

}  // namespace
