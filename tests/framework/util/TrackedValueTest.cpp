/*
 * Checks values that announce each assignment to their subscribed handlers. A typed test runs the
 * common rules over every listed type: start at the type's default, store the new value, then call
 * the handlers, even if the value is the same as before. The other tests use single types to cover
 * construction, unsubscribing, assignment from inside a handler, and copying.
 */
#include "framework/util/TrackedTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/ui/TrackedPageType.h"

namespace Lumeno {
namespace {

// One sample value per tracked type; the default value must be the type's own default.
template <class Tracked>
struct Sample;
// The primary template has no definition, so a type added to the list without its own
// specialisation fails to compile.
template <>
struct Sample<TrackedBool> {
    static bool Get() { return true; }
};
template <>
struct Sample<TrackedInt> {
    static std::int32_t Get() { return -42; }
};
template <>
struct Sample<TrackedFloat> {
    static float Get() { return 2.5f; }
};
template <>
struct Sample<TrackedDouble> {
    // Too small for a float, so a value narrowed on the way would come back as 0 and fail the
    // comparison.
    static double Get() { return 1e-300; }
};
template <>
struct Sample<TrackedString> {
    static std::string Get() { return "hello"; }
};
template <>
struct Sample<TrackedDateTime> {
    static std::chrono::system_clock::time_point Get() {
        // 365 days after the clock's epoch, which sets it apart from a default time point.
        return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365));
    }
};
template <>
struct Sample<TrackedVector2> {
    static Engine::Vector2 Get() { return {1, 2}; }
};
template <>
struct Sample<TrackedVector3> {
    static Engine::Vector3 Get() { return {1, 2, 3}; }
};
template <>
struct Sample<TrackedVector4> {
    static Engine::Vector4 Get() { return {1, 2, 3, 4}; }
};
template <>
struct Sample<TrackedColor> {
    static Engine::Color Get() { return {0.1f, 0.2f, 0.3f, 0.4f}; }
};
template <>
struct Sample<TrackedPageType> {
    static PageType Get() { return WinPage; }
};

template <class Tracked>
class TrackedTypesTest : public ::testing::Test {};

using TrackedTypes =
    ::testing::Types<TrackedBool, TrackedInt, TrackedFloat, TrackedDouble, TrackedString, TrackedDateTime,
                     TrackedVector2, TrackedVector3, TrackedVector4, TrackedColor, TrackedPageType>;
TYPED_TEST_SUITE(TrackedTypesTest, TrackedTypes);

// The value type is taken from what Value() returns, with reference and const removed, so it need
// not be listed beside each tracked type.
TYPED_TEST(TrackedTypesTest, StartsAtTypeDefaultAndAnnouncesEveryAssignment) {
    using T = std::decay_t<decltype(std::declval<TypeParam>().Value())>;
    TypeParam tracked;
    EXPECT_TRUE(tracked.Value() == T{});

    std::vector<T> seen;
    tracked.OnValueChanged.Add([&](const T& value) {
        EXPECT_TRUE(tracked.Value() == value) << "the value is stored before handlers run";
        seen.push_back(value);
    });
    tracked.SetValue(Sample<TypeParam>::Get());
    tracked.SetValue(Sample<TypeParam>::Get());  // same value again: raised again
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0] == Sample<TypeParam>::Get());
    EXPECT_TRUE(seen[1] == Sample<TypeParam>::Get());
    EXPECT_TRUE(tracked.Value() == Sample<TypeParam>::Get());
}

TEST(TrackedValueTest, ConstructorSetsStartingValueWithoutRaising) {
    TrackedPageType page(GameplayPage);
    EXPECT_EQ(page.Value(), GameplayPage);
}

TEST(TrackedValueTest, RemovedHandlerIsNoLongerCalled) {
    TrackedInt tracked;
    int calls = 0;
    // The token identifies this subscription and has to be kept for Remove.
    auto token = tracked.OnValueChanged.Add([&](const int&) { ++calls; });
    tracked.SetValue(1);
    tracked.OnValueChanged.Remove(token);
    tracked.SetValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tracked.Value(), 2);
}

TEST(TrackedValueTest, HandlersRunInSubscriptionOrderEachWithItsOwnAssignment) {
    TrackedInt tracked;
    std::vector<std::string> calls;
    tracked.OnValueChanged.Add([&](const int& v) {
        calls.push_back("first " + std::to_string(v));
        // The condition ends the recursion: the nested call arrives with 2 and assigns nothing
        // more.
        if (v == 1) tracked.SetValue(2);  // nested assignment from inside a handler
    });
    tracked.OnValueChanged.Add([&](const int& v) { calls.push_back("second " + std::to_string(v)); });
    tracked.SetValue(1);
    // Assigning 1 calls the first handler, which assigns 2 before the second handler has seen 1.
    // The nested assignment runs both handlers with 2, and then the outer one goes on to the
    // second handler with its own 1. The last call therefore reports 1 while the stored value is
    // 2, so a handler that needs the latest value must read Value().
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "second 2", "second 1"}));
    EXPECT_EQ(tracked.Value(), 2);
}

TEST(TrackedValueTest, CopyKeepsValueButNotSubscribers) {
    TrackedString original;
    int calls = 0;
    original.OnValueChanged.Add([&](const std::string&) { ++calls; });
    original.SetValue("a");
    TrackedString copy = original;
    EXPECT_EQ(copy.Value(), "a");
    copy.SetValue("b");
    // The one call comes from assigning to the original; the assignment to the copy reaches no
    // handler.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(original.Value(), "a");
}

}  // namespace
}  // namespace Lumeno
