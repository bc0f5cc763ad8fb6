#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "block/GameManager.h"
#include "board/BaseLevelGrid.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "content/AssetDatabase.h"
#include "gem/TapRipple.h"
#include "platform/core/Application.h"
#include "platform/core/Audio.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/StateDump.h"
#include "platform/core/UI.h"
#include "platform/standins/LocalAdNetwork.h"
#include "platform/standins/SampleAdOverlay.h"
#include "props/BasePropsAction.h"
#include "props/PropsActionManager.h"
#include "props/PropsRepository.h"
#include "scenes/PropsBuilder.h"
#include "scenes/Scenes.h"
#include "shell/BoardCursor.h"
#include "shell/BoardHover.h"
#include "shell/GlimmerUI.h"
#include "shell/KeyboardFocus.h"
#include "support/PresentationFixture.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushUI.h"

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
    void Press(Engine::KeyCode key) {
        Queue([key] { Engine::Input::PressKey(key); });
        Step();
        Queue([key] { Engine::Input::ReleaseKey(key); });
        Step();
    }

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

// The arrow keys' cursor is a second pointer: the preview follows whichever moved last, and shows
// the same outline and points for it as for the mouse, also over a dialog-free board only.
TEST_F(BoardHoverTest, TheKeyboardCursorGetsTheSameOutlineAndPointsAsTheMouse) {
    Load("GlimmerGameScene");
    auto* ai = world().FindObjectOfType<Corvane::GlimmerActionAI>();
    auto* cursor = world().FindObjectOfType<Corvane::BoardCursor>();
    ASSERT_NE(cursor, nullptr);
    StepSeconds(3.2f);
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    auto lone = FindGroup(1, 1);
    ASSERT_TRUE(lone);
    MoveTo(ScreenOf(*lone));
    EXPECT_FALSE(hover->Current());
    // Walk the cursor right along the bottom row: at every cell the hover is the cursor's group.
    for (int x = 1; x < grid->GetGridWidth(); ++x) {
        Press(Engine::KeyCode::Right);
        ASSERT_EQ(cursor->X(), x);
        int n = static_cast<int>(grid->GetAllMatchGemGridPositions(x, 0).size());
        if (n < 2) {
            EXPECT_TRUE(HoverState().is_null()) << x;
            continue;
        }
        EXPECT_EQ(HoverState(), (nlohmann::json{{"cell", {x, 0}}, {"count", n}, {"points", n * n * 5}})) << x;
    }
    MoveTo(ScreenOf(*lone) + Engine::Vector2{1, 0});  // the mouse moves: the preview is its again
    EXPECT_FALSE(hover->Current());
    Press(Engine::KeyCode::Left);
    EXPECT_EQ(hover->Current().has_value(), grid->GetAllMatchGemGridPositions(cursor->X(), 0).size() >= 2);
    ClickObject("PauseButton");  // a dialog covers the board: no preview for the cursor either
    Press(Engine::KeyCode::Up);
    EXPECT_FALSE(hover->Current());
}

// While a prop is selected the preview outlines the cells it will hit, for the mouse and the
// cursor alike; it pays no points and changes nothing.
TEST_F(BoardHoverTest, ASelectedPropOutlinesTheCellsItWillHit) {
    // A stage past the hand-made ones: the random definition fills all of its 10 x 10 board.
    ASSERT_FALSE(Corvane::AssetDatabase::EnsureLoaded());
    Engine::PreferenceStore::SetInt("glimmer_level", static_cast<int>(Corvane::AssetDatabase::Instance().ClassicLevels().size()) + 1);
    Load("GlimmerGameScene");
    auto* ai = world().FindObjectOfType<Corvane::GlimmerActionAI>();
    auto* props = world().FindObjectOfType<Corvane::PropsActionManager>();
    StepSeconds(3.2f);
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    ASSERT_EQ(grid->GetGridWidth(), 10);
    ASSERT_EQ(grid->GetGridHeight(), 10);  // full: every area is whole
    auto sameKind = [&](Cell c) {
        int n = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) n += grid->GetGemSO(x, y) == grid->GetGemSO(c.x, c.y);
        return n;
    };
    struct Case {
        const char* prop;
        Cell at;
        int cells;
    } cases[] = {{"hammer", {4, 4}, 1}, {"bomb", {4, 4}, 9}, {"bomb", {0, 0}, 4}, {"bomb", {9, 5}, 6},
                 {"reorder", {4, 4}, 49}, {"reorder", {9, 9}, 49}, {"frozen", {2, 7}, 1}, {"change", {5, 5}, 1},
                 {"flash", {3, 3}, -1}};
    const auto before = Snapshot(*grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        props->SetPropsAction(Corvane::FindPropsSO(c.prop));
        MoveTo(ScreenOf(c.at));
        ASSERT_TRUE(hover->Current());
        const int expected = c.cells < 0 ? sameKind(c.at) : c.cells;
        EXPECT_EQ(HoverState(), (nlohmann::json{{"cell", {c.at.x, c.at.y}}, {"count", expected}, {"points", 0}, {"prop", c.prop}}));
    }
    // The cursor points as well.
    props->SetPropsAction(Corvane::FindPropsSO("bomb"));
    Press(Engine::KeyCode::Up);
    EXPECT_EQ(HoverState()["cell"], (nlohmann::json{0, 1}));
    EXPECT_EQ(HoverState()["count"], 6);
    EXPECT_EQ(Snapshot(*grid), before);
    props->SetPropsAction(static_cast<Corvane::BasePropsAction*>(nullptr));
    Step();
    EXPECT_FALSE(HoverState().contains("prop"));
}

// The keys on the real scenes' dialogs.
class KeyboardFocusTest : public BoardHoverTest {
protected:
    bool Shown(const char* name) {
        auto* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
};

// Return with no button focused presses the open dialog's first button, and only that: the
// board beneath never takes the same press as a tap.
TEST_F(KeyboardFocusTest, ReturnInAPauseDialogPressesItsFirstButton) {
    world().LoadSceneImmediate("GlimmerGameScene");
    Step();
    StepSeconds(3.2f);  // the stage banner
    auto* ai = world().FindObjectOfType<Corvane::GlimmerActionAI>();
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(Shown("PauseDialog"));
    StepSeconds(0.3f);
    Press(Engine::KeyCode::Return);
    EXPECT_FALSE(Shown("PauseDialog")) << "Resume";
    EXPECT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser) << "the cursor cell was not tapped";
    EXPECT_EQ(world().FindObjectOfType<Corvane::GlimmerManager>()->GetScore(), 0);

    // The block puzzle's pause; over its Restart question Return keeps the game.
    world().LoadSceneImmediate("BlockPuzzleScene");
    Step();
    auto* manager = world().FindObjectOfType<Corvane::GameManager>();
    manager->SetScore(40);
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(Shown("PauseDialog"));
    StepSeconds(0.3f);
    ClickObject("PauseRestartButton");
    ASSERT_TRUE(Shown("PauseConfirm"));
    StepSeconds(0.3f);
    Press(Engine::KeyCode::Return);
    EXPECT_FALSE(Shown("PauseConfirm"));
    EXPECT_TRUE(Shown("PauseDialog"));
    EXPECT_EQ(manager->Score(), 40);
    Press(Engine::KeyCode::Return);
    EXPECT_FALSE(Shown("PauseDialog")) << "Resume";
    EXPECT_EQ(manager->Score(), 40);
}

// The sample ad covers every scene canvas; the focus ring Tab moves over its buttons is drawn over it.
TEST_F(KeyboardFocusTest, TabOnAnAdDrawsTheRingOverIt) {
    world().LoadSceneImmediate("MainMenuScene");
    Step();
    Engine::LocalAdNetwork network;
    Engine::SampleAdOverlay* ad = Engine::SampleAdOverlay::Show(network, {true, 5, {}});
    Step();
    Press(Engine::KeyCode::Tab);
    auto* focus = Corvane::KeyboardFocus::Current;
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->gameObject()->name, "SkipButton");
    ASSERT_TRUE(focus->ring->gameObject()->activeInHierarchy());
    auto* ringCanvas = focus->ring->GetComponent<Engine::RectTransform>()->canvas();
    auto* adCanvas = ad->GetComponent<Engine::Canvas>();
    ASSERT_TRUE(ringCanvas && adCanvas);
    EXPECT_GT(ringCanvas->sortingOrder, adCanvas->sortingOrder);
    // The ring sits around the button it names.
    Engine::Rect ring = focus->ring->GetComponent<Engine::RectTransform>()->ScreenRect();
    Engine::Rect button = focus->Focused()->GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_LT(ring.x, button.x);
    EXPECT_GT(ring.x + ring.width, button.x + button.width);
    ad->Close();
    Step();
}

// A tap the busy board cannot take keeps every rule's time but is answered: a ripple where the
// finger was; and it ends what only makes the player wait (the score count-up, a timed banner,
// the time-rush stage banner).
TEST_F(BoardHoverTest, ADroppedTapIsAnsweredAndEndsTheWaitsThatAreOnlyShown) {
    Load("GlimmerGameScene");
    auto* ai = world().FindObjectOfType<Corvane::GlimmerActionAI>();
    auto* ripple = world().FindObjectOfType<Corvane::TapRipple>();
    auto* hud = world().FindObjectOfType<Corvane::GlimmerUI>();
    auto* levelUp = world().FindObjectOfType<Corvane::LevelupUI>(true);
    ASSERT_TRUE(ripple && hud && levelUp);
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::Busy);  // the stage banner
    const auto before = Snapshot(*grid);
    world().FindObjectOfType<Corvane::GlimmerManager>()->UpdateScore(500);
    levelUp->ShowForTime();
    Step();
    ASSERT_NE(hud->score, 500);
    ASSERT_TRUE(levelUp->gameObject()->activeSelf());
    Click(ScreenOf({4, 4}));
    EXPECT_EQ(ripple->Showing(), 1);
    EXPECT_EQ(hud->score, 500) << "the count-up lands";
    EXPECT_FALSE(levelUp->gameObject()->activeSelf()) << "the banner goes";
    EXPECT_EQ(ai->state, Corvane::GlimmerActionAI::State::Busy) << "the rule keeps its time";
    EXPECT_EQ(Snapshot(*grid), before);
    StepSeconds(0.5f);
    EXPECT_EQ(ripple->Showing(), 0);
    StepSeconds(3);
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    auto lone = FindGroup(1, 1);
    ASSERT_TRUE(lone);
    Click(ScreenOf(*lone));  // taken (a refusal wobbles the gem): no ripple
    EXPECT_EQ(ripple->Showing(), 0);
    ClickObject("PauseButton");  // on a button, not on the board: nothing to answer
    EXPECT_EQ(ripple->Showing(), 0);

    // Time rush: the stage banner leaves at a tap anywhere on the board.
    Load("TimeRushGameScene");
    auto* banner = world().FindObjectOfType<Corvane::TimeRushMissionUI>(true);
    ASSERT_NE(banner, nullptr);
    banner->SetActivate();
    Step();
    Click(ScreenOf({3, 0}));
    EXPECT_FALSE(banner->gameObject()->activeSelf());
}

}  // namespace
