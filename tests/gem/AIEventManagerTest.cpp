/*
 * Checks how AIEventManager turns Trigger calls into events and how it keeps its Instance pointer.
 * A trigger packs its parameters into a record, or passes a plain value, and the subscribers have
 * run by the time it returns, so results are read without stepping a frame. Events reached through
 * a hub pass that hub as sender, while level-up and overflow are subscribed through the class and
 * carry no sender. The last two tests follow Instance through a second live hub and through scene
 * changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::AIEventManager;

class AIEventManagerTest : public Testing::WorldFixture {};

TEST_F(AIEventManagerTest, MatchingCompleteWithoutSubscribersDoesNothingAndWithTwoRunsBothInOrder) {
    auto* hub = world().CreateObject("Hub")->AddComponent<AIEventManager>();
    hub->TriggerMatchingComplete(nullptr, 3);  // nobody listens: no crash, nothing to see

    // Declared after the trigger with count 3, so a late replay of that call would show up as 31
    // and 32 in front of the expected values.
    std::vector<int> calls;
    Engine::Subscription a = hub->OnMatchingComplete.Subscribe(
        [&](AIEventManager* sender, const AIEventManager::OnMatchingEventArgs& e) {
            EXPECT_EQ(sender, hub);
            // TriggerMatchingComplete takes no interval, so the shared record type must arrive
            // with 0 here.
            EXPECT_EQ(e.matchingInterval, 0.f);
            calls.push_back(e.matchingCount * 10 + 1);
        });
    Engine::Subscription b = hub->OnMatchingComplete.Subscribe(
        [&](AIEventManager*, const AIEventManager::OnMatchingEventArgs& e) { calls.push_back(e.matchingCount * 10 + 2); });
    hub->TriggerMatchingComplete(nullptr, 4);
    // Count 4 gives 4 * 10 + 1 from the first subscriber and 4 * 10 + 2 from the second, so the
    // list proves both the count and the order.
    EXPECT_EQ(calls, (std::vector<int>{41, 42}));
}

TEST_F(AIEventManagerTest, TriggersFillTheirRecordsFromTheirParameters) {
    auto* hub = world().CreateObject("Hub")->AddComponent<AIEventManager>();
    AIEventManager::OnMatchingEventArgs start;
    AIEventManager::OnLevelUpEventArgs levelUp;
    AIEventManager::OnPropsDestoryCompleteEventArgs props;
    std::vector<bool> pauses;
    float frozen = 0;
    int overflow = 0, frozenEnds = 0;
    auto s1 = hub->OnMatchingStart.Subscribe([&](AIEventManager*, const auto& e) { start = e; });
    // This event belongs to the class and outlives the hub. The subscription is declared after the
    // locals its lambda writes to, so it ends before they do.
    auto s2 = AIEventManager::OnLevelUp.Subscribe([&](const auto& e) { levelUp = e; });
    auto s3 = hub->OnPropsDestoryComplete.Subscribe([&](AIEventManager*, const auto& e) { props = e; });
    auto s4 = hub->OnPauseChange.Subscribe([&](AIEventManager*, bool p) { pauses.push_back(p); });
    auto s5 = hub->OnFrozenStart.Subscribe([&](AIEventManager*, float t) { frozen = t; });
    auto s6 = hub->OnFrozenEnd.Subscribe([&](AIEventManager*) { ++frozenEnds; });
    auto s7 = AIEventManager::OnOverflowChange.Subscribe([&](int c) { overflow = c; });

    hub->TriggerMatchingStart(nullptr, 6, 0.1f);
    // The four numbers all differ, so two swapped parameters could not pass the checks below.
    hub->TriggerLevelUp(nullptr, 1500, 1200, 2500, 2);
    hub->TriggerPropsDestoryComplete(nullptr, 9);
    hub->TriggerPauseChange(true);
    hub->TriggerPauseChange(false);
    hub->TriggerFrozenTime(5.f);
    hub->TriggerFrozenEnd();
    hub->TriggerOverFlowCountChange(3);

    EXPECT_EQ(start.matchingCount, 6);
    EXPECT_FLOAT_EQ(start.matchingInterval, 0.1f);
    EXPECT_EQ(levelUp.score, 1500);
    EXPECT_EQ(levelUp.bestScore, 1200);
    EXPECT_EQ(levelUp.targetScore, 2500);
    EXPECT_EQ(levelUp.level, 2);
    EXPECT_EQ(props.matchingCount, 9);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(frozen, 5.f);
    EXPECT_EQ(frozenEnds, 1);
    EXPECT_EQ(overflow, 3);
}

TEST_F(AIEventManagerTest, SecondLiveHubLogsTheErrorLineAndTakesOver) {
    Engine::Log::Capture capture;
    auto* first = world().CreateObject("FirstHub")->AddComponent<AIEventManager>();
    EXPECT_TRUE(capture.Errors().empty());
    auto* second = world().CreateObject("SecondHub")->AddComponent<AIEventManager>();
    ASSERT_EQ(capture.Errors().size(), 1u);
    // The line names the hub that was already there, not the newcomer that caused it.
    EXPECT_EQ(capture.Errors()[0], "AIEventManager already exist:" + first->ToString());
    EXPECT_EQ(AIEventManager::Instance, second);
}

TEST_F(AIEventManagerTest, HubOfAnUnloadedSceneDoesNotCountAsRegistered) {
    Engine::Log::Capture capture;
    world().RegisterScene("GemScene", 0, [] { Engine::GameObject::Create("Hub")->AddComponent<AIEventManager>(); });
    world().RegisterScene("Other", 1, [] { Engine::GameObject::Create("Nothing"); });
    world().LoadSceneImmediate("GemScene");
    world().LoadScene("Other");
    Step();
    EXPECT_EQ(AIEventManager::Instance, nullptr);
    // Creates a hub again after the first was unloaded; a stale Instance would make this one log
    // the error checked below.
    world().LoadScene("GemScene");
    Step();
    EXPECT_NE(AIEventManager::Instance, nullptr);
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
