/*
 * Checks when the spawner turns an ordinary gem into a prop gem, and which prop it picks. Two
 * paths lead to a spawn: a random countdown that runs from stage 2 on, and a change of the
 * overflow count, which has its own cooldown. Tests draw a board with Fill, raise the stage with
 * ToStage, then either let time pass or set a timer by hand, and read the outcome back through
 * Props. SetUp has to run the starting frame before it switches the growth timer and turn cycle
 * off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "content/FlashGroupSO.h"
#include "props/GemFlashPropsAction.h"
#include "timerush/PropsAIManager.h"
#include "timerush/TimeRushFixture.h"

namespace {

using Corvane::PropsAIManager;

// The spawner on the fixture's 8 x 10 random stage; the growth timer and the turn cycle are off,
// so the board only changes when a test draws it.
class PropsAIManagerTest : public Testing::TimeRushFixture {
protected:
    // The kinds are marked and named before Create, so they are complete when the game starts. The
    // names matter later, because Props counts by them.
    void SetUp() override {
        TimeRushFixture::SetUp();
        for (char c : std::string("XZR")) kinds[c].isProps = true;
        kinds['X'].name = "gem_bomb";
        kinds['Z'].name = "gem_frozen";
        kinds['R'].name = "gem_exchange";
        // Both arrays are filled in one order, so the same index holds a colour and its flash gem.
        // The group keeps pointers into flashKinds; a std::map never moves its elements, so they
        // stay valid as more are added.
        for (char c : std::string("ABCDEF")) {
            GemSO& flash = flashKinds[c];
            flash.name = std::string("gem_flash_") + c;
            flash.isProps = true;
            group.colorGemSOArray.push_back(Kind(c));
            group.flashGemSOArray.push_back(&flash);
        }
        Create();
        auto* props = world().CreateObject("Props");
        flash = props->AddComponentWith<Corvane::GemFlashPropsAction>([this](Corvane::GemFlashPropsAction& f) {
            f.flashGroupSO = &group;
        });
        spawner = world().CreateObject("PropsAIManager")->AddComponentWith<PropsAIManager>([this](PropsAIManager& p) {
            p.levelGrid = rush;
            p.frozenGemSO = Kind('Z');
            p.bombGemSO = Kind('X');
            p.exchangeGemSO = Kind('R');
            p.gemFlashPropsAction = flash;
        });
        Step();
        ai->SetEnabled(false);
        growup->SetEnabled(false);
    }
    // A board whose bottom `rows` rows are full of ordinary gems (no two alike side by side).
    void Fill(int rows) {
        // Row r counts from the bottom, so it lands at index 9 - r of the text. The two patterns
        // are shifted against each other, which keeps neighbours different upward as well as
        // sideways. All ten rows are drawn, so gems and props of an earlier board are wiped.
        std::vector<std::string> drawing(10, "........");
        for (int r = 0; r < rows; ++r) drawing[static_cast<size_t>(9 - r)] = r % 2 ? "ABCDEFAB" : "CDEFABCD";
        Draw(drawing);
    }
    std::map<std::string, int> Props() const {
        std::map<std::string, int> found;
        for (auto* cell : rush->GetLevelGridInfo().propsGemGridPositionList) ++found[cell->GetGemGrid()->GetGem()->name];
        return found;
    }
    // Stages only go up: a stage at or below the present one changes nothing.
    void ToStage(int stage) {
        while (manager->level < stage) manager->SetLevelUp();
    }

    std::map<char, GemSO> flashKinds;
    Corvane::FlashGroupSO group;
    Corvane::GemFlashPropsAction* flash = nullptr;
    PropsAIManager* spawner = nullptr;
};

TEST_F(PropsAIManagerTest, GameStartSetsTheCountsFromTheBoard) {
    EXPECT_TRUE(spawner->isActivate);
    // 8 x 10 cells on the board plus 8 in the growth row make 88, and a quarter of that is the
    // minimum of 22.
    EXPECT_EQ(spawner->totalCount, 88) << "the growth row counts";
    EXPECT_EQ(spawner->avaliableGemMin, 22);
    EXPECT_FLOAT_EQ(spawner->randomPropsTimer, 30);
    EXPECT_FLOAT_EQ(spawner->groupTimer, 0.5f);
}

TEST_F(PropsAIManagerTest, StageOneNeverSpawnsARandomProp) {
    Fill(5);
    StepSeconds(120);
    EXPECT_TRUE(Props().empty());
    EXPECT_FLOAT_EQ(spawner->randomPropsTimer, 30) << "the countdown stands still in stage 1";
}

TEST_F(PropsAIManagerTest, FirstRandomPropIsABombThirtySecondsIntoStageTwo) {
    Fill(5);  // 40 ordinary gems
    ToStage(2);
    StepSeconds(29.9f);
    EXPECT_TRUE(Props().empty());
    StepSeconds(0.2f);
    EXPECT_EQ(Props(), (std::map<std::string, int>{{"gem_bomb", 1}}));
    // This list holds ordinary gems only, so the 40 drawn become 39 once one has turned into a
    // bomb.
    EXPECT_EQ(rush->GetLevelGridInfo().gemGridPositionList.size(), 39u) << "a gem changed kind, none was added";
    EXPECT_NEAR(spawner->randomPropsTimer, 30, 0.2f) << "reloaded at the spawn";
}

TEST_F(PropsAIManagerTest, RandomReloadIsShorterOnACrowdedOrOverflowingBoard) {
    ToStage(2);
    struct Case {
        int rows;
        bool overflow;
        // A crowded board and an overflow each take 3 s off the 30 s, and together they give 24.
        // Nine rows are 72 gems, which counts as crowded; five rows are 40, which does not.
        float reload;
    } cases[] = {{5, false, 30}, {9, false, 27}, {9, true, 24}, {5, true, 27}};
    for (const Case& c : cases) {
        // Redrawing removes the prop of the previous case. Without it two props would soon be on
        // the board and the spawn would be put off by 15 s instead.
        Fill(c.rows);
        spawner->isOverflow = c.overflow;
        spawner->randomPropsTimer = -1;
        spawner->SpawnRandomPropsGemSO();
        EXPECT_FLOAT_EQ(spawner->randomPropsTimer, c.reload) << c.rows << " rows, overflow " << c.overflow;
    }
}

TEST_F(PropsAIManagerTest, FewGemsOrTwoPropsDeferTheRandomSpawnByFifteenSeconds) {
    ToStage(2);
    Fill(2);  // 16 ordinary gems, a quarter of 88 is 22
    // Just below zero makes the countdown due on the next frame without waiting out 30 s.
    spawner->randomPropsTimer = -0.01f;
    Step();
    EXPECT_TRUE(Props().empty());
    EXPECT_FLOAT_EQ(spawner->randomPropsTimer, 15);

    Fill(5);
    rush->ChangeGemSO(0, 0, Kind('X'));
    rush->ChangeGemSO(1, 0, Kind('Z'));
    spawner->randomPropsTimer = -0.01f;
    Step();
    EXPECT_EQ(Props().size(), 2u);
    EXPECT_FLOAT_EQ(spawner->randomPropsTimer, 15);
    const float before = spawner->overflowPropsTimer;
    hub->TriggerOverFlowCountChange(1);
    EXPECT_EQ(Props().size(), 2u) << "no third prop gem";
    EXPECT_FLOAT_EQ(spawner->overflowPropsTimer, before + 30) << "the cooldown is still charged";
}

TEST_F(PropsAIManagerTest, OverflowSpawnsAFrozenGemAtMostOncePerCooldown) {
    Fill(6);
    // The cooldown runs below zero in these 5 s, and the charge adds 30 to what it finds: -5
    // becomes 25. Ten seconds later about 15 are left, so the second count spawns nothing.
    StepSeconds(5);
    hub->TriggerOverFlowCountChange(1);
    EXPECT_EQ(Props(), (std::map<std::string, int>{{"gem_frozen", 1}}));
    EXPECT_NEAR(spawner->overflowPropsTimer, 25, 0.05f);
    StepSeconds(10);
    hub->TriggerOverFlowCountChange(2);
    EXPECT_EQ(Props().size(), 1u) << "cooling down";
    EXPECT_TRUE(spawner->isOverflow);
    hub->TriggerOverFlowCountChange(0);
    EXPECT_FALSE(spawner->isOverflow);
}

TEST_F(PropsAIManagerTest, LaterStagesSpawnBombsFlashGemsOfTheColourAndExchangeGems) {
    ToStage(3);
    std::map<std::string, int> made;
    int flashMatches = 0;
    const int spawns = 2000;
    for (int i = 0; i < spawns; ++i) {
        Fill(5);
        auto before = rush->GetLevelGridInfo().gemGridPositionList;
        // The spawn replaces the gem in its cell, so the former kind of each cell must be noted
        // first to compare colours afterwards.
        std::map<const Corvane::GemGridPosition*, const GemSO*> was;
        for (auto* cell : before) was[cell] = cell->GetGemGrid()->GetGem();
        spawner->SpawnRandomPropsGemSO();
        auto after = rush->GetLevelGridInfo().propsGemGridPositionList;
        ASSERT_EQ(after.size(), 1u);
        const GemSO* kind = after[0]->GetGemGrid()->GetGem();
        // Nine letters fold the six flash names into \"gem_flash\", shorten the exchange gem to
        // \"gem_excha\" and leave \"gem_bomb\" whole.
        ++made[kind->name.substr(0, 9)];
        if (kind->name.rfind("gem_flash", 0) == 0) flashMatches += group.FindMatchFlashGem(was[after[0]]) == kind;
    }
    // Of 2000 spawns about 1000 should be bombs, 800 flash gems and 200 exchange gems, with a
    // leeway of 100, 100 and 60.
    EXPECT_NEAR(made["gem_bomb"], spawns * 0.5, spawns * 0.05);
    EXPECT_NEAR(made["gem_flash"], spawns * 0.4, spawns * 0.05);
    EXPECT_NEAR(made["gem_excha"], spawns * 0.1, spawns * 0.03);
    EXPECT_EQ(flashMatches, made["gem_flash"]) << "a flash gem takes the colour it replaces";
}

TEST_F(PropsAIManagerTest, PauseAndGameOverStopTheTimers) {
    ToStage(2);
    hub->TriggerPauseChange(true);
    // 40 s is longer than the whole countdown, so a timer that still ran would have spawned and
    // reloaded by now.
    StepSeconds(40);
    EXPECT_FLOAT_EQ(spawner->randomPropsTimer, 30);
    hub->TriggerPauseChange(false);
    Corvane::BaseGameManager::OnGameOver.Raise({2, 0, false, 0});
    StepSeconds(40);
    EXPECT_FLOAT_EQ(spawner->randomPropsTimer, 30);
    manager->NewGame();
    EXPECT_TRUE(spawner->isActivate);
    EXPECT_EQ(spawner->level, 1);
}

}  // namespace
