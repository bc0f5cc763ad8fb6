/*
 * Covers what the props share, whatever their effect: selection through the manager, stored
 * counts, the two ways of using a prop and the basic rule for where one may be used. Each test
 * adds props to one holder object and, where it needs selection or a completed use, creates the
 * manager after them, because the manager's list is checked against the props already there. A
 * selected use reports the prop as consumed, while a use started by a gem on the board does not;
 * both call back when they finish.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/PreferenceStore.h"
#include "props/GemBombPropsAction.h"
#include "props/GemFrozenPropsAction.h"
#include "props/GemPropsAction.h"
#include "props/HammerPropsAction.h"
#include "props/PropsFixture.h"

namespace {

using Corvane::BasePropsAction;
using Corvane::BaseGemPropsAction;
using Corvane::PropsRepository;
using Corvane::PropsSO;

class PropsFrameworkTest : public Testing::PropsFixture {
protected:
    // Records both selection events in the order they come.
    void Watch() {
        // Needs the manager, so Manager() has to run before Watch(). Both handlers append to one
        // list, which is what makes the order between the two events visible.
        fullSub = manager->OnSelectPropsActionChange.Subscribe(
            [this](Corvane::PropsActionManager* sender, const auto& e) {
                EXPECT_EQ(sender, manager);
                seen.push_back({"full", e.action});
            });
        shortSub = manager->OnSelectActionChange.Subscribe([this](BasePropsAction* a) { seen.push_back({"short", a}); });
    }
    struct Seen {
        std::string event;
        BasePropsAction* action;
        // Lets a test compare the whole sequence of events with one EXPECT_EQ.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // Members, so that the subscriptions outlast the call to Watch().
    Engine::Subscription fullSub, shortSub;
};

TEST_F(PropsFrameworkTest, SelectionRaisesBothEventsAndFirstMatchWins) {
    auto* first = AddProp<Corvane::HammerPropsAction>(&hammerSO, [](auto&) {});
    auto* twin = AddProp<Corvane::HammerPropsAction>(&hammerSO, [](auto&) {});
    auto* bomb = AddProp<Corvane::GemBombPropsAction>(&bombSO, [&](auto& p) { p.gemSO = Kind('X'); });
    Manager();
    Watch();
    // The list follows the order in which the props were added, and this decides that the first
    // hammer wins over its twin.
    ASSERT_EQ(manager->basePropsActionArray, (std::vector<BasePropsAction*>{first, twin, bomb}));

    manager->SetPropsAction(&hammerSO);
    EXPECT_EQ(manager->selectedAction, first);
    EXPECT_TRUE(manager->HasSelectAction());
    manager->SetPropsAction(&bombSO);
    EXPECT_EQ(manager->selectedAction, bomb);
    // A different object with its own name, so it matches none of the props by either.
    const PropsSO stranger{"stranger"};
    manager->SetPropsAction(&stranger);  // nothing matches: cleared
    EXPECT_FALSE(manager->HasSelectAction());
    // Three selections give six entries: the full event comes before the short one each time, and
    // clearing the selection is announced too, with a null action.
    EXPECT_EQ(seen, (std::vector<Seen>{{"full", first}, {"short", first}, {"full", bomb}, {"short", bomb},
                                       {"full", nullptr}, {"short", nullptr}}));
    EXPECT_EQ(manager->FindPropsAction(&hammerSO), first);
    EXPECT_EQ(manager->FindPropsAction(&stranger), nullptr);
}

TEST_F(PropsFrameworkTest, TryFindGemPropsActionOnlyAnswersForGemProps) {
    AddProp<Corvane::HammerPropsAction>(&hammerSO, [](auto&) {});
    auto* bomb = AddProp<Corvane::GemBombPropsAction>(&bombSO, [&](auto& p) { p.gemSO = Kind('X'); });
    AddProp<Corvane::GemBombPropsAction>(&bombSO, [&](auto& p) { p.gemSO = Kind('X'); });
    auto* frozen = AddProp<Corvane::GemFrozenPropsAction>(&frozenSO, [&](auto& p) { p.gemSO = Kind('Z'); });
    Manager();
    // Starts out non-null, so the null after the failed search below shows that a miss overwrites
    // the caller's variable.
    BaseGemPropsAction* found = frozen;
    EXPECT_TRUE(manager->TryFindGemPropsAction(Kind('X'), found));
    EXPECT_EQ(found, bomb);
    EXPECT_TRUE(manager->TryFindGemPropsAction(Kind('Z'), found));
    EXPECT_EQ(found, frozen);
    EXPECT_FALSE(manager->TryFindGemPropsAction(Kind('R'), found));
    EXPECT_EQ(found, nullptr);
    // An ordinary gem kind belongs to no prop.
    EXPECT_FALSE(manager->TryFindGemPropsAction(Kind('A'), found));
}

TEST_F(PropsFrameworkTest, StocksStartAtZeroAndDropNegativeWrites) {
    PropsRepository& repository = PropsRepository::Instance();
    std::vector<const PropsSO*> changes;
    auto sub = repository.OnPropsCountChange.Subscribe([&](const PropsSO* p) { changes.push_back(p); });
    EXPECT_EQ(PropsRepository::GetPropsKey(&hammerSO), "props_hammer");
    for (const PropsSO* p : {&hammerSO, &changeSO, &bombSO, &flashSO, &frozenSO, &reorderSO})
        EXPECT_EQ(repository.GetPropsCount(p), 0) << p->propsName;

    // Writing zero still creates the key, although the count reads as zero without it.
    repository.SetPropsCount(&bombSO, 0);
    EXPECT_TRUE(Engine::PreferenceStore::HasKey("props_bomb"));
    repository.SetPropsCount(&bombSO, 3);
    repository.SetPropsCount(&bombSO, -1);
    EXPECT_EQ(repository.GetPropsCount(&bombSO), 3);
    // Three writes but two notifications: 0 and 3 are announced, and the dropped -1 is not.
    EXPECT_EQ(changes, (std::vector<const PropsSO*>{&bombSO, &bombSO}));

    // Saved at once: a fresh read of the data folder sees it.
    Engine::PreferenceStore::Open(dataDir.string());
    EXPECT_EQ(repository.GetPropsCount(&bombSO), 3);
}

TEST_F(PropsFrameworkTest, SelectedUseConsumesAndGemUseDoesNot) {
    Build({"AB", "BA"});
    auto* gem = AddProp<Corvane::GemPropsAction>(&bombSO, [&](auto& p) { p.gemSO = Kind('C'); });
    auto* bomb = AddProp<Corvane::GemBombPropsAction>(&bombSO, [&](auto& p) { p.gemSO = Kind('X'); });
    Manager();

    Use(gem, 0, 0);  // places its kind in the same frame and ends at once
    EXPECT_EQ(done, 1);
    // Draw() lists the top row first, so cell (0, 0) is the left letter of the last row: "BA"
    // becomes "CA".
    EXPECT_EQ(Draw(), (std::vector<std::string>{"AB", "CA"}));
    EXPECT_EQ(consumed, (std::vector<BasePropsAction*>{gem}));
    EXPECT_EQ(uiActions, 1);
    EXPECT_TRUE(gem->IsIdle());
    EXPECT_TRUE(reports.empty());

    board->ChangeGemSO(1, 1, Kind('X'));
    GemUse(bomb, 1, 1);
    EXPECT_FALSE(bomb->IsIdle());
    EXPECT_EQ(bomb->levelGrid, board);
    // The gem prop already counted as one completion, so the bomb's is the second.
    ASSERT_TRUE(RunUntilDone(2));
    // The bomb adds a UI action but no consumption; the single entry is still the gem prop's.
    EXPECT_EQ(consumed.size(), 1u);
    EXPECT_EQ(uiActions, 2);
    EXPECT_TRUE(bomb->IsIdle());
}

TEST_F(PropsFrameworkTest, PropsWithoutAGemFormRefuseGemUse) {
    Build({"AB"});
    auto* gem = AddProp<Corvane::GemPropsAction>(&bombSO, [&](auto& p) { p.gemSO = Kind('C'); });
    auto* hammer = AddProp<Corvane::HammerPropsAction>(&hammerSO, [](auto&) {});
    // The refusal is an exception rather than a silent return, so a wrong call cannot leave a
    // caller waiting for its callback.
    EXPECT_THROW(gem->GemInteract(board, 0, 0, [] {}), std::logic_error);
    EXPECT_THROW(gem->GetPropsAreaGridPositionList(0, 0), std::logic_error);
    EXPECT_THROW(hammer->GemInteract(board, 0, 0, [] {}), std::logic_error);
}

TEST_F(PropsFrameworkTest, BaseRuleNeedsAGemOnTheBoard) {
    // The first string is the top row, so the gap is at (1, 1); with two columns, x = 2 is the
    // first cell beyond the edge.
    Build({"A.", "AB"});
    auto* hammer = AddProp<Corvane::HammerPropsAction>(&hammerSO, [](auto&) {});
    EXPECT_TRUE(hammer->IsInteractable(board, 0, 0));
    EXPECT_FALSE(hammer->IsInteractable(board, 1, 1));   // empty
    EXPECT_FALSE(hammer->IsInteractable(board, 2, 0));   // off the board
    EXPECT_FALSE(hammer->IsInteractable(board, -1, 0));
}

}  // namespace
