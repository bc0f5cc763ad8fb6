/*
 * Tests Event and its Subscription handles, above all when subscribers come and go while a raise
 * is running. A callback lives as long as its handle: resetting, overwriting or destroying the
 * handle unsubscribes it. A raise calls those subscribed when it began, in order, and skips the
 * ones removed before their turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Event;
using Engine::Subscription;

TEST(EventTest, RaisesInSubscriptionOrderAndUnsubscribesOnReset) {
    Event<int> e;
    std::vector<int> seen;
    Subscription a = e.Subscribe([&](int v) { seen.push_back(v * 10 + 1); });
    Subscription b = e.Subscribe([&](int v) { seen.push_back(v * 10 + 2); });
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise(1);
    a.Reset();
    e.Raise(2);
    // Overwriting a handle drops its callback just as Reset does.
    b = Subscription();
    e.Raise(3);
    // The first raise reaches both, the second only the later subscriber, the third nobody.
    EXPECT_EQ(seen, (std::vector<int>{11, 12, 22}));
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, RaiseWalksTheListAsItWasWhenItBegan) {
    Event<> e;
    std::vector<int> seen;
    Subscription late;
    Subscription second;
    Subscription first = e.Subscribe([&] {
        seen.push_back(1);
        // The check keeps the second raise from subscribing again, so 3 appears once in the final
        // list.
        if (!late.Active()) late = e.Subscribe([&] { seen.push_back(3); });  // added during the raise: not called now
        second.Reset();                                  // removed during the raise: skipped
    });
    second = e.Subscribe([&] { seen.push_back(2); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<int>{1}));
    e.Raise();
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 3}));
}

// A subscriber owned by a component that another subscriber destroys during the raise.
struct Listener {
    std::vector<int>* log;
    Subscription sub;
};

TEST(EventTest, SubscriberDestroyedDuringRaiseIsNeverCalled) {
    Event<int> e;
    std::vector<int> log;
    auto victim = std::make_unique<Listener>();
    // Subscribed before the victim, so it runs first and frees the listener while the raise still
    // has that callback ahead.
    Subscription killer = e.Subscribe([&](int) { victim.reset(); });
    victim->log = &log;
    Listener* raw = victim.get();
    victim->sub = e.Subscribe([raw](int v) { raw->log->push_back(v); });
    e.Raise(7);  // under ASan a call into the freed listener would be reported
    EXPECT_TRUE(log.empty());
}

TEST(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    s.Reset();
    SUCCEED();
}

TEST(EventTest, SelfUnsubscribeInsideCallbackKeepsTheCallableAlive) {
    Event<> e;
    int calls = 0;
    Subscription s;
    // Captured by value, so the callable owns a share that would go if Reset destroyed it in
    // mid-call.
    auto big = std::make_shared<std::vector<int>>(100, 1);
    s = e.Subscribe([&, big] {
        s.Reset();
        calls += static_cast<int>(big->size());
    });
    e.Raise();
    e.Raise();
    // One call adds 100; a second raise that still reached the callback would give 200.
    EXPECT_EQ(calls, 100);
}

}  // namespace
