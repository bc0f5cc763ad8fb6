#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/BaseLevelGrid.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "content/AssetDatabase.h"
#include "platform/core/Application.h"
#include "platform/core/Audio.h"
#include "platform/core/Camera.h"
#include "platform/core/StateDump.h"
#include "scenes/Scenes.h"
#include "shell/BoardHover.h"
#include "support/PresentationFixture.h"
#include "timerush/TimeRushActionAI.h"

namespace {

using Corvane::BaseLevelGrid;
using Corvane::BoardHover;

struct Cell {
    int x, y;
};

// A picture of the board: every cell's gem record, so any change of the board shows.
std::vector<const void*> Snapshot(const BaseLevelGrid& grid) {
    std::vector<const void*> out;
    for (int y = 0; y < grid.GetGridHeight(); ++y)
        for (int x = 0; x < grid.GetGridWidth(); ++x) {
            auto* cell = grid.GetGemGridPosition(x, y);
            out.push_back(cell && !cell->IsEmpty() ? cell->GetGemGrid().get() : nullptr);
        }
    return out;
}

// The hover preview in the real gem-mode scenes, headless, with a mouse that only moves.
class BoardHoverTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::Audio::Set(std::make_unique<Engine::RecordingAudio>());
        Corvane::RegisterAllScenes();
    }
    void TearDown() override {
        Engine::Application::isMobilePlatform = false;
        PresentationFixture::TearDown();
        Engine::Audio::ResetForTests();
    }
    void Load(const char* scene) {
        world().LoadSceneImmediate(scene);
        Step();
        hover = world().FindObjectOfType<BoardHover>();
        grid = hover ? hover->levelGrid : nullptr;
        ASSERT_NE(grid, nullptr);
    }
    // The first cell, bottom row first, whose group has `least` to `most` gems.
    std::optional<Cell> FindGroup(int least, int most) const {
        for (int y = 0; y < grid->GetGridHeight(); ++y)
            for (int x = 0; x < grid->GetGridWidth(); ++x) {
                if (grid->IsEmpty(x, y)) continue;
                int n = static_cast<int>(grid->GetAllMatchGemGridPositions(x, y).size());
                if (n >= least && n <= most) return Cell{x, y};
            }
        return std::nullopt;
    }
    Engine::Vector2 ScreenOf(Cell c) const {
        Engine::Vector3 world = grid->grid->GetWorldPosition(c.x, c.y);
        return Engine::Camera::main()->WorldToScreenPoint(world).xy();
    }
    void MoveTo(Engine::Vector2 screen) {
        Queue([screen] { Engine::Input::SetMousePosition(screen); });
        Step();
    }
    nlohmann::json HoverState() const { return Engine::CollectState()["hover"]; }

    BoardHover* hover = nullptr;
    BaseLevelGrid* grid = nullptr;
};

TEST_F(BoardHoverTest, ClassicOutlineFollowsThePointerWithoutAPressAndNeverTouchesTheBoard) {
    Load("GlimmerGameScene");
    auto* ai = world().FindObjectOfType<Corvane::GlimmerActionAI>();
    auto big = FindGroup(3, 1000), pair = FindGroup(2, 2), lone = FindGroup(1, 1);
    ASSERT_TRUE(big && pair && lone);

    // The stage banner and the fly-in: the board is busy, nothing shows.
    MoveTo(ScreenOf(*big));
    EXPECT_FALSE(hover->Current());
    EXPECT_TRUE(HoverState().is_null());
    StepSeconds(3.2f);
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);

    const auto before = Snapshot(*grid);
    struct Case {
        Cell at;
        bool shown;
    } cases[] = {{*big, true}, {*pair, true}, {*lone, false}, {{-3, 2}, false}, {*big, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        MoveTo(ScreenOf(c.at));
        ASSERT_EQ(hover->Current().has_value(), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(HoverState().is_null());
            continue;
        }
        int n = static_cast<int>(grid->GetAllMatchGemGridPositions(c.at.x, c.at.y).size());
        EXPECT_EQ(HoverState(), (nlohmann::json{{"cell", {c.at.x, c.at.y}}, {"count", n}, {"points", n * n * 5}}));
    }
    StepSeconds(1);  // resting on a group for a while changes nothing either
    EXPECT_EQ(Snapshot(*grid), before);
    EXPECT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    EXPECT_EQ(world().FindObjectOfType<Corvane::GlimmerManager>()->GetScore(), 0);

    // A tap pops the group: while it is removed and the gems fall, nothing shows.
    Click(ScreenOf(*big));
    ASSERT_NE(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    EXPECT_FALSE(hover->Current());
    EXPECT_TRUE(HoverState().is_null());
    int frames = 0;
    while (ai->state != Corvane::GlimmerActionAI::State::WaitingForUser && frames++ < 600) {
        Step();
        if (ai->state != Corvane::GlimmerActionAI::State::WaitingForUser) {
            ASSERT_FALSE(hover->Current());
        }
    }
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    auto next = FindGroup(2, 1000);
    ASSERT_TRUE(next);
    MoveTo(ScreenOf(*next));
    EXPECT_TRUE(hover->Current());

    // A touch screen has no hover, even where the mouse rests.
    Engine::Application::isMobilePlatform = true;
    Step();
    EXPECT_FALSE(hover->Current());
}

TEST_F(BoardHoverTest, TimeRushPaysTenAGemAndShowsNothingBeforeTheMouseOrOnAPropGem) {
    Load("TimeRushGameScene");
    auto* ai = world().FindObjectOfType<Corvane::TimeRushActionAI>();
    int frames = 0;
    while (ai->state != Corvane::TimeRushActionAI::State::WaitingForUser && frames++ < 600) Step();
    ASSERT_EQ(ai->state, Corvane::TimeRushActionAI::State::WaitingForUser);
    EXPECT_FALSE(hover->Current());  // the mouse has not moved yet
    auto pair = FindGroup(2, 1000);
    ASSERT_TRUE(pair);
    MoveTo(ScreenOf(*pair));
    ASSERT_TRUE(hover->Current());
    int n = static_cast<int>(grid->GetAllMatchGemGridPositions(pair->x, pair->y).size());
    EXPECT_EQ(hover->Current()->points, n * 10);

    // Two bomb gems side by side fire on a tap; they are no group to pop.
    const Corvane::GemSO* bomb = Corvane::AssetDatabase::Instance().FindGem("gem_bomb");
    ASSERT_NE(bomb, nullptr);
    grid->ChangeGemSO(pair->x, pair->y, bomb);
    int nx = pair->x + 1 < grid->GetGridWidth() ? pair->x + 1 : pair->x - 1;
    grid->ChangeGemSO(nx, pair->y, bomb);
    Step();
    EXPECT_FALSE(hover->Current());
}

}  // namespace
