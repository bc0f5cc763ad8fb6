/*
 * Registers the scenes and auto players, then checks that the world, the Loader, the player
 * registry and FindScene agree with each row of kSceneTable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/AutoPlayer.h"
#include "scenes/SceneTable.h"
#include "scenes/Scenes.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::kSceneTable;
using Corvane::Loader;

class SceneTableTest : public Testing::WorldFixture {
protected:
    void TearDown() override {
        // Clears the registered players so that they do not carry over into later tests.
        Engine::AutoPlayer::ResetRegistry();
        WorldFixture::TearDown();
    }
};

// Every reader of the table sees every row, and only through it.
TEST_F(SceneTableTest, EachRowIsRegisteredByNameIdIndexAndPlayer) {
    Corvane::RegisterAllScenes();
    Corvane::RegisterAutoPlayers();
    auto scenes = world().RegisteredScenes();
    ASSERT_EQ(scenes.size(), kSceneTable.size());
    std::set<std::string> names;
    std::set<Loader::Scene> ids;
    for (size_t i = 0; i < kSceneTable.size(); ++i) {
        const auto& row = kSceneTable[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scenes[i].name, row.name);
        // The build index is the row's position, so reordering the table renumbers the scenes.
        EXPECT_EQ(scenes[i].buildIndex, static_cast<int>(i));
        EXPECT_EQ(Loader::SceneName(row.id), row.name);
        EXPECT_EQ(Engine::AutoPlayer::IsRegistered(row.name), row.addPlayer != nullptr);
        // Compares addresses: the lookup must return the table's own row.
        EXPECT_EQ(Corvane::FindScene(row.name), &row);
        names.insert(row.name);
        ids.insert(row.id);
    }
    // Sets drop duplicates, so equal sizes prove that names and ids are unique.
    EXPECT_EQ(names.size(), kSceneTable.size());
    EXPECT_EQ(ids.size(), kSceneTable.size());
    EXPECT_EQ(Corvane::FindScene("NoSuchScene"), nullptr);
}

}  // namespace
