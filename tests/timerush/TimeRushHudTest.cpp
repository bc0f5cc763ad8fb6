/*
 * Puts the score, stage and best texts, the stage bar, the banner, the warning line and the frozen
 * mask into the fixture's world and checks what they show frame by frame. The tests drive them
 * through the event hub, the manager's calls and a push event raised by hand, then step the world
 * and read the component fields back. A check with no step after the trigger proves that the
 * element reacts inside the event, while a check after some steps measures an animation. The frame
 * counts rest on steps of 1/60 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/RichText.h"
#include "shell/PauseDialogUI.h"
#include "timerush/FrozenMask.h"
#include "timerush/LineVisual.h"
#include "timerush/TimeRushFixture.h"
#include "timerush/TimeRushUI.h"

namespace {

using Corvane::AIEventManager;
using ::testing::ElementsAre;

// The HUD, the warning line and the frozen mask on the fixture's game.
class TimeRushHudTest : public Testing::TimeRushFixture {
protected:
    void SetUp() override {
        TimeRushFixture::SetUp();
        Create();
        auto* canvas = world().CreateObject("HUD");
        auto text = [&](const char* name) {
            auto* o = world().CreateObject(name, &canvas->transform);
            o->AddComponent<Engine::RectTransform>();
            return o->AddComponent<Engine::UI::Text>();
        };
        score = text("Score");
        stage = text("Stage");
        best = text("Best");
        auto* barObject = world().CreateObject("Bar", &canvas->transform);
        barObject->AddComponent<Engine::RectTransform>();
        bar = barObject->AddComponent<Engine::UI::Image>();
        bar->fillAmount = 0;
        clear = world().CreateObject("StageClear", &canvas->transform);
        hud = canvas->AddComponentWith<Corvane::TimeRushUI>([&](Corvane::TimeRushUI& u) {
            u.scoreText = score;
            u.targetStageText = stage;
            u.bestScoreText = best;
            u.stageClearImage = clear;
        });
        progress = canvas->AddComponentWith<Corvane::StageProgressUI>([&](Corvane::StageProgressUI& p) {
            p.progressImage = bar;
            p.timeRushManager = manager;
        });
        auto* bannerObject = world().CreateObject("Banner", &canvas->transform);
        bannerObject->AddComponent<Engine::RectTransform>();
        bannerText = bannerObject->AddComponent<Engine::UI::Text>();
        banner = bannerObject->AddComponentWith<Corvane::TimeRushMissionUI>([&](Corvane::TimeRushMissionUI& m) {
            m.stageText = bannerText;
            // Three different colours, so that a letter can match the one three places before it
            // yet differ from its neighbour.
            m.randomColorArray = {Engine::Color::Hex(0xFF0000), Engine::Color::Hex(0x00FF00), Engine::Color::Hex(0x0000FF)};
        });
        auto* lineObject = world().CreateObject("Line");
        auto* lineSprite = world().CreateObject("LineSprite", &lineObject->transform)->AddComponent<Engine::SpriteRenderer>();
        lineSprite->size = {1, 0.5f};
        line = lineObject->AddComponentWith<Corvane::LineVisual>([&](Corvane::LineVisual& l) { l.lineRender = lineSprite; });
        auto* maskObject = world().CreateObject("Mask");
        maskSprite = world().CreateObject("MaskSprite", &maskObject->transform)->AddComponent<Engine::SpriteRenderer>();
        maskSprite->size = {1, 3};
        mask = maskObject->AddComponentWith<Corvane::FrozenMask>([&](Corvane::FrozenMask& m) { m.frozenMask = maskSprite; });
        // One frame runs before each test body, which may therefore expect the opening texts such
        // as STAGE 1.
        Step();
    }
    bool LineShown() const { return line->lineRender->gameObject()->activeSelf(); }
    // Raises the push event without moving the board: eight null top gems, no overflow and the
    // given top row, so that only topY can make the line react differently.
    void Pushed(int topY) { rush->OnMoveGridUpComplete.Raise({std::vector<std::shared_ptr<Corvane::GemGrid>>(8), false, topY}); }

    Engine::UI::Text *score = nullptr, *stage = nullptr, *best = nullptr, *bannerText = nullptr;
    Engine::UI::Image* bar = nullptr;
    Engine::GameObject* clear = nullptr;
    Corvane::TimeRushUI* hud = nullptr;
    Corvane::StageProgressUI* progress = nullptr;
    Corvane::TimeRushMissionUI* banner = nullptr;
    Corvane::LineVisual* line = nullptr;
    Engine::SpriteRenderer* maskSprite = nullptr;
    Corvane::FrozenMask* mask = nullptr;
};

TEST_F(TimeRushHudTest, ScoreCountsUpWithinTwoSecondsAndRestartsOnAChange) {
    EXPECT_EQ(stage->text, "STAGE 1");
    EXPECT_EQ(best->text, "BEST 0");
    EXPECT_FALSE(clear->activeSelf());
    hub->TriggerMatchingComplete(nullptr, 6);  // 60
    std::vector<int> shown;
    for (int i = 0; i < 60; ++i) {
        Step();
        shown.push_back(hud->score);
    }
    // Two seconds are 120 frames, so the first frame is worth 60 / 120 = 0.5 point, which rounding
    // to even shows as 0.
    EXPECT_EQ(shown[0], 0) << "half a point rounds to the even neighbour";
    EXPECT_GT(shown[5], 0);
    EXPECT_LT(shown[5], 60) << "intermediate values";
    EXPECT_EQ(shown.back(), 60);
    hub->TriggerMatchingComplete(nullptr, 3);  // 90: stage 1 still
    // The count to 90 has its own two seconds: after 119 frames it may still be short, but the
    // 120th must land exactly on it.
    Step(119);
    EXPECT_LE(hud->score, 90);
    Step(1);
    EXPECT_EQ(hud->score, 90);
    EXPECT_EQ(score->text, "90");
}

TEST_F(TimeRushHudTest, BarGrowsAHundredthAFrameAndDropsAtOnceAtTheAdvance) {
    hub->TriggerMatchingComplete(nullptr, 5);  // half of 100
    Step(10);
    EXPECT_NEAR(bar->fillAmount, 0.1f, 1e-4f);
    Step(60);
    // 70 frames at 0.01 would give 0.7, so the bar has to stop at its goal of 0.5; the tolerance
    // leaves room for one step beyond it.
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.011f);
    // Stored directly and before the advance; 1200 beats the 100 points of this game, so the label
    // must show this value at the stage change.
    Engine::PreferenceStore::SetInt("timerush_best_score", 1200);
    hub->TriggerMatchingComplete(nullptr, 5);  // reaches 100: stage 2
    EXPECT_EQ(bar->fillAmount, 0);
    EXPECT_EQ(stage->text, "STAGE 2");
    EXPECT_EQ(best->text, "BEST 1200");
    Step(3);
    EXPECT_EQ(bar->fillAmount, 0);
}

TEST_F(TimeRushHudTest, StageBannerShowsEachLetterInTheShuffledColoursForTwoSeconds) {
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    manager->lastStageScore = 0;
    for (int s = 0; s < 9; ++s) manager->SetLevelUp();  // to stage 10
    ASSERT_TRUE(banner->gameObject()->activeSelf());
    const std::string text = bannerText->text;
    std::vector<std::string> tags;
    // The marker is eight characters long, so the six hex digits of the colour begin at at + 8.
    for (size_t at = text.find("<color #"); at != std::string::npos; at = text.find("<color #", at + 1))
        tags.push_back(text.substr(at + 8, 6));
    // STAGE 10 has eight characters with the space, and the space gets a tag too.
    ASSERT_EQ(tags.size(), 8u) << text;
    for (size_t i = 3; i < tags.size(); ++i) EXPECT_EQ(tags[i], tags[i - 3]) << "a repeating pattern of three";
    EXPECT_NE(tags[0], tags[1]);
    EXPECT_EQ(Engine::StripColorTags(text), "STAGE 10");
    StepSeconds(1.9f);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
}

TEST_F(TimeRushHudTest, WarningLineBlinksThreeTimesThenStaysAndHidesAfterALowPush) {
    EXPECT_FALSE(LineShown());
    // The origin is on the growth row and row 0 one cell above it, so the top row 9 is at ten
    // cells and the line at eleven, one cell higher.
    EXPECT_NEAR(line->lineRender->transform().position().y, rush->GetOrigin().y + rush->cellSize * 11, 1e-4f);
    Pushed(8);
    std::vector<bool> seen;
    for (int i = 0; i < 84; ++i) {
        seen.push_back(LineShown());
        Step();
    }
    int changes = 0;
    // Counts switches, not frames shown: three blinks are six switches, 0.2 s or 12 frames apart.
    for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
    EXPECT_EQ(changes, 6) << "three blinks in 1.2 s";
    EXPECT_TRUE(LineShown());
    Pushed(9);
    EXPECT_TRUE(LineShown()) << "no restart while shown";
    // 13 frames are longer than one 12-frame phase, so a blink started again would have had time
    // to switch the line.
    Step(13);
    EXPECT_TRUE(LineShown());
    Pushed(7);
    EXPECT_FALSE(LineShown());
    Pushed(9);
    Step(2);
    manager->NewGame();
    EXPECT_FALSE(LineShown()) << "a new game hides it and stops the blink";
    // A blink still running would switch the line on again within these 30 frames.
    Step(30);
    EXPECT_FALSE(LineShown());
}

TEST_F(TimeRushHudTest, FrozenMaskFadesInAndOutOverTheGrowthRow) {
    EXPECT_FALSE(maskSprite->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(maskSprite->transform().position().y, rush->GetOrigin().y);
    EXPECT_FLOAT_EQ(maskSprite->size.x, rush->cellSize * 8);
    EXPECT_FLOAT_EQ(maskSprite->size.y, 3);
    hub->TriggerFrozenTime(5);
    EXPECT_TRUE(maskSprite->gameObject()->activeSelf());
    // Half opacity after 9 frames means a fade of 0.3 s, or 18 frames; the ten more below go past
    // its end and must leave alpha at exactly 1.
    Step(9);
    EXPECT_NEAR(maskSprite->color.a, 0.5f, 0.01f);
    Step(10);
    EXPECT_EQ(maskSprite->color.a, 1);
    EXPECT_FALSE(mask->animating);
    hub->TriggerFrozenEnd();
    Step(9);
    hub->TriggerFrozenTime(5);  // during the fade-out: a new fade-in from clear
    Step();
    // One frame of a fresh fade gives about 1 / 18 = 0.06, whereas going on from the half-faded
    // veil would give about 0.5.
    EXPECT_LT(maskSprite->color.a, 0.1f);
    hub->TriggerFrozenTime(5);  // while fading in: nothing
    Step(20);
    EXPECT_EQ(maskSprite->color.a, 1);
    hub->TriggerFrozenEnd();
    Step(20);
    EXPECT_FALSE(maskSprite->gameObject()->activeSelf());
    hub->TriggerFrozenTime(5);
    Step(5);
    manager->NewGame();
    EXPECT_FALSE(maskSprite->gameObject()->activeSelf()) << "a new game leaves no veil";
}

}  // namespace
