/*
 * Checks in which order an event calls its handlers and what happens when a handler changes the
 * event during a raise. Handlers write to local vectors or counters, which are then compared with
 * the expected calls. Handlers added during a raise wait for the next one, and those removed
 * before their turn are skipped. The tests on lifetime also need a memory checker to show a bad
 * access that leaves the results right.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

using Engine::Event;

namespace {
struct Listener {
    std::vector<int>* calls;
    int id;
    // The value tells both who was called and with what: listener 1 raised with 5 records 105,
    // listener 2 records 205.
    void On(int v) { calls->push_back(id * 100 + v); }
};
}  // namespace

TEST(EventTest, RaisesInSubscriptionOrderAndRemovesMembersByPair) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Raise(5);
    e.Remove(&a, &Listener::On);
    e.Raise(6);
    EXPECT_EQ(calls, (std::vector<int>{105, 205, 206}));
}

TEST(EventTest, HandlerMayRemoveItselfAndAddOthersDuringRaise) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared first and captured by reference, because Add returns the token after the lambda has
    // already been built.
    Engine::EventToken self = 0;
    self = e.Add([&] {
        calls.push_back("once");
        e.Remove(self);
        e.Add([&] { calls.push_back("added"); });
    });
    e.Add([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "second"})) << "added handlers wait for the next raise";
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "added"}));
}

TEST(EventTest, HandlerRemovedByAnEarlierHandlerIsSkipped) {
    Event<> e;
    int second = 0;
    Engine::EventToken t2 = 0;
    e.Add([&] { e.Remove(t2); });
    t2 = e.Add([&] { ++second; });
    e.Raise();
    EXPECT_EQ(second, 0);
}

TEST(EventTest, CopyStartsWithoutHandlersAndRaiseSurvivesOwnerDestruction) {
    auto* owner = new Event<>();
    int calls = 0;
    owner->Add([&] { ++calls; });
    Event<> copy(*owner);
    EXPECT_FALSE(copy.HasHandlers());
    owner->Add([&] { delete owner; });
    owner->Add([&] { ++calls; });
    owner->Raise();  // must not touch freed memory (ASan checks this)
    // The first handler counts one, the second deletes the event, and the third still runs and
    // makes it two.
    EXPECT_EQ(calls, 2);
}

// The list may grow, and the running handler be removed, while it runs: what it holds must stay put
// until it returns (ASan checks this).
TEST(EventTest, HandlerKeepsItsStateWhileTheListGrowsAndDropsIt) {
    Event<int> e;
    std::vector<std::string> calls;
    Engine::EventToken self = 0;
    const std::string label(64, 'x');  // too long to sit inside the handler's own storage
    self = e.Add([&, label](int v) {
        e.Remove(self);
        for (int i = 0; i < 64; ++i) e.Add([&](int) { calls.push_back("added"); });
        e.Clear();
        calls.push_back(label + std::to_string(v));
    });
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{label + "7"}));
    e.Raise(8);
    EXPECT_EQ(calls.size(), 1u) << "cleared handlers stay away";
}

namespace {
// Subscribes others of its kind from inside its own handler, then goes on with its own state.
struct Grower {
    Event<int>* event;
    std::vector<int>* calls;
    int id;
    std::vector<Grower>* brood;
    void On(int v) {
        // The brood's own members hold a null here, so they record their call without subscribing
        // anyone further.
        if (brood)
            for (Grower& g : *brood) event->Add(&g, &Grower::On);
        calls->push_back(id * 100 + v);
    }
};
}  // namespace

TEST(EventTest, MemberHandlerAddingOthersWhileItRunsIsCalledOnItsOwnObject) {
    Event<int> e;
    std::vector<int> calls;
    std::vector<Grower> brood;
    // The brood is filled before a handler takes the address of its elements; a later push_back
    // could move them and leave the event with dangling pointers.
    for (int i = 2; i < 40; ++i) brood.push_back({&e, &calls, i, nullptr});
    Grower first{&e, &calls, 1, &brood};
    e.Add(&first, &Grower::On);
    e.Raise(5);
    EXPECT_EQ(calls, std::vector<int>{105});
    e.Remove(&first, &Grower::On);
    calls.clear();
    e.Raise(6);
    ASSERT_EQ(calls.size(), brood.size());
    for (std::size_t i = 0; i < brood.size(); ++i) EXPECT_EQ(calls[i], brood[i].id * 100 + 6);
}
