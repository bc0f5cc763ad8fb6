#include <gtest/gtest.h>

#include "classic/ClassicFixture.h"
#include "props/GemBombPropsAction.h"
#include "props/HammerPropsAction.h"
#include "props/PropsActionManager.h"
#include "props/PropsRepository.h"

namespace {

// The real props in the classic turn cycle: a level that a prop empties or leaves without a group
// ends like one ended by taps.
class PropsInClassicTest : public Testing::ClassicFixture {
protected:
    void Begin(const std::vector<std::string>& layout, int target) {
        kinds['X'].name = "gem_bomb";
        kinds['X'].isProps = true;
        Start({layout}, {target});
        auto* holder = world().CreateObject("Props");
        hammer = holder->AddComponentWith<Corvane::HammerPropsAction>([&](auto& p) { p.propsSO = &hammerSO; });
        bomb = holder->AddComponentWith<Corvane::GemBombPropsAction>([&](auto& p) {
            p.propsSO = &bombSO;
            p.gemSO = Kind('X');
        });
        props = holder->AddComponent<Corvane::PropsActionManager>();
        ai->propsActionManager = props;
        ASSERT_TRUE(RunUntilWaiting());
    }
    Corvane::PropsSO hammerSO{"hammer"}, bombSO{"bomb"};
    Corvane::HammerPropsAction* hammer = nullptr;
    Corvane::GemBombPropsAction* bomb = nullptr;
    Corvane::PropsActionManager* props = nullptr;
};

// A hammer on A of "AB": 10 points, then B is left alone and pays 5 as the bonus.
TEST_F(PropsInClassicTest, AHammerThatLeavesNoGroupEndsTheLevelWithItsBonus) {
    Begin({"AB"}, 15);
    ai->SetPropsAction(hammer);
    TapCell(0, 0);
    EXPECT_EQ(ai->state, State::Busy);
    for (int i = 0; i < 600 && levelUps.empty(); ++i) Step();
    EXPECT_FALSE(props->HasSelectAction());
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0].score, 15);
    EXPECT_TRUE(overs.empty());
}

TEST_F(PropsInClassicTest, APropThatMissesTheTargetEndsTheGame) {
    Begin({"AB"}, 1000);
    ai->SetPropsAction(hammer);
    TapCell(0, 0);
    for (int i = 0; i < 600 && overs.empty(); ++i) Step();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].score, 15);
    EXPECT_TRUE(levelUps.empty());
}

TEST_F(PropsInClassicTest, ABombThatEmptiesTheBoardEndsTheLevel) {
    Begin({"AB", "BA"}, 10);
    ai->SetPropsAction(bomb);
    TapCell(1, 1);
    for (int i = 0; i < 600 && levelUps.empty(); ++i) Step();
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0].score, 40);  // four cells, no bonus left
}

}  // namespace

namespace {

// A new game while a prop works: the prop lets go of the old board and the new level starts as
// usual, untouched by it.
TEST_F(PropsInClassicTest, ANewGameDuringAPropUseDropsTheUse) {
    Begin({"AAAA", "BBBB", "AAAA", "BBBB"}, 1000);
    ai->SetPropsAction(bomb);
    TapCell(1, 1);
    StepSeconds(0.5f);  // the bomb is half-way through its square
    ASSERT_FALSE(bomb->IsIdle());
    manager->NewGame();
    EXPECT_TRUE(bomb->IsIdle());
    const std::vector<std::string> fresh = Board();
    ASSERT_TRUE(RunUntilWaiting());
    StepSeconds(2);
    EXPECT_EQ(Board(), fresh);
    EXPECT_EQ(ai->state, State::WaitingForUser);
    EXPECT_EQ(manager->GetScore(), 0);
}

// The aborted use never calls back, so nothing else would let go of the prop: the first tap on
// the new board would use it again for free.
TEST_F(PropsInClassicTest, ANewGameDuringAPropUseLeavesNothingSelected) {
    Begin({"AAAA", "BBBB", "AAAA", "BBBB"}, 1000);
    ai->SetPropsAction(hammer);
    TapCell(1, 1);
    ASSERT_FALSE(hammer->IsIdle());
    manager->NewGame();
    EXPECT_FALSE(props->HasSelectAction());
    ASSERT_TRUE(RunUntilWaiting());
    TapCell(0, 0);
    EXPECT_TRUE(hammer->IsIdle()) << "the tap is an ordinary one";
    EXPECT_NE(ai->state, State::Busy);
}

}  // namespace
