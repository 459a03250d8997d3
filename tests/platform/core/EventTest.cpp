#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

using Engine::Event;

namespace {
struct Listener {
    std::vector<int>* calls;
    int id;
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
    EXPECT_EQ(calls, 2);
}
