/*
 * Checks a list that hands out its elements in rounds, each element once before the next round
 * starts. Two collections are at work: the entire list, measured by Count, and what is left of the
 * current round, measured by CountLeft. A Get that finds nothing left refills the round from the
 * entire list. Many tests pass true and false to Get because that pair takes the last remaining
 * element and so gives a fixed order, while tests of the other modes seed the shared generator
 * first.
 */
#include "framework/util/CyclicList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace Lumeno {
namespace {

using Strings = std::vector<std::string>;

// The count may run past the end of a round, in which case Get refills the list on the way.
Strings Draw(CyclicList<std::string>& list, int count, bool random, bool shuffleIfEmpty) {
    Strings out;
    for (int i = 0; i < count; ++i) out.push_back(list.Get(random, shuffleIfEmpty));
    return out;
}

CyclicList<std::string> Abc() { return CyclicList<std::string>(Strings{"a", "b", "c"}); }

TEST(CyclicListTest, RefusesFewerThanTwoElements) {
    for (const Strings& elements : {Strings{}, Strings{"a"}}) {
        try {
            CyclicList<std::string> list(elements);
            FAIL() << "accepted " << elements.size() << " elements";
        } catch (const Engine::GeneralError& e) {
            EXPECT_STREQ(e.what(), "Received list contains <2 elements.");
        }
    }
    // The array constructor has to enforce the same minimum as the vector one.
    const std::array<int, 1> one{7};
    EXPECT_THROW(CyclicList<int>{one}, Engine::GeneralError);
}

TEST(CyclicListTest, CopiesFromVectorOrArrayAndStartsWithNothingLeft) {
    Strings source{"a", "b"};
    CyclicList<std::string> fromVector(source);
    // Growing the source after construction shows that the list holds its own copy.
    source.push_back("c");
    EXPECT_EQ(fromVector.Count(), 2);
    // A new list has an empty round; the first Get fills it.
    EXPECT_EQ(fromVector.CountLeft(), 0);

    const std::array<int, 3> array{1, 2, 3};
    CyclicList<int> fromArray(array);
    EXPECT_EQ(fromArray.Count(), 3);
    EXPECT_EQ(fromArray.Get(true, false), 3);
}

TEST(CyclicListTest, RandomFlagTakesTheLastRemainingSoRoundsRunBackwards) {
    auto list = Abc();
    EXPECT_EQ(list.Get(true, false), "c");
    EXPECT_EQ(list.CountLeft(), 2);
    // Five draws cover the rest of the first round, b and a, and then a whole second round of c, b
    // and a, which leaves nothing over.
    EXPECT_EQ(Draw(list, 5, true, false), (Strings{"b", "a", "c", "b", "a"}));
    EXPECT_EQ(list.CountLeft(), 0);
}

// Holds the two flags in the order in which Get takes them.
struct ModeCase {
    bool random;
    bool shuffleIfEmpty;
};

class CyclicListRounds : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CyclicListRounds, EveryRoundHandsOutEachElementExactlyOnce) {
    const Strings all{"a", "b", "c", "d", "e"};
    for (int seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        CyclicList<std::string> list(all);
        for (int round = 0; round < 4; ++round) {
            Strings drawn = Draw(list, 5, GetParam().random, GetParam().shuffleIfEmpty);
            // Sorting removes the order, so the comparison only asks whether the five draws are a
            // permutation of the list. Drawing exactly five keeps this loop in step with the
            // list's own rounds, so a repeated or missing element would show.
            std::sort(drawn.begin(), drawn.end());
            EXPECT_EQ(drawn, all) << "seed " << seed << " round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CyclicListRounds,
                         ::testing::Values(ModeCase{true, false}, ModeCase{true, true}, ModeCase{false, false},
                                           ModeCase{false, true}));

TEST(CyclicListTest, RandomDrawsFollowTheSharedGenerator) {
    const Strings all{"a", "b", "c", "d", "e", "f"};
    Engine::Random::InitState(99);
    CyclicList<std::string> first(all);
    const Strings a = Draw(first, 12, false, true);
    Engine::Random::InitState(99);
    CyclicList<std::string> second(all);
    EXPECT_EQ(Draw(second, 12, false, true), a);
    // Rules out the plain backwards order that the random flag gives, so the match above cannot
    // come from draws that ignore the generator.
    EXPECT_NE(Strings(a.begin(), a.begin() + 6), (Strings{"f", "e", "d", "c", "b", "a"}));
}

TEST(CyclicListTest, AddedElementComesInTheCurrentRound) {
    auto list = Abc();
    EXPECT_EQ(list.Get(true, false), "c");
    list.Add("d");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.CountLeft(), 3);
    // The new element goes to the end of what is left, turning a, b into a, b, d, so it is drawn
    // next. The following round starts from a, b, c, d.
    EXPECT_EQ(Draw(list, 3, true, false), (Strings{"d", "b", "a"}));
    EXPECT_EQ(Draw(list, 4, true, false), (Strings{"d", "c", "b", "a"}));
}

TEST(CyclicListTest, RemovingFromElementsLeftSkipsOnlyUntilTheNextRound) {
    auto list = Abc();
    EXPECT_EQ(list.Get(true, false), "c");
    list.RemoveFromElementsLeft("b");
    list.RemoveFromElementsLeft("zzz");  // absent: nothing happens
    // Only a is left once b is taken out, so this draw ends the round. The next one is refilled
    // from the untouched entire list and contains b again.
    EXPECT_EQ(Draw(list, 1, true, false), (Strings{"a"}));
    EXPECT_EQ(Draw(list, 3, true, false), (Strings{"c", "b", "a"}));
    EXPECT_EQ(list.Count(), 3);
}

TEST(CyclicListTest, RemovingFromEntireListKeepsTheCurrentRoundAndStopsAtTwo) {
    auto list = Abc();
    EXPECT_EQ(list.Get(true, false), "c");
    // Only the entire list shrinks, to b and c. The round in progress still holds a and b.
    list.RemoveFromEntireList("a");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Draw(list, 2, true, false), (Strings{"b", "a"})) << "the round already drawn keeps a";
    EXPECT_EQ(Draw(list, 2, true, false), (Strings{"c", "b"}));
    try {
        // The list is down to two elements, the least the constructor accepts, so a further
        // removal has to throw and leave the count at 2.
        list.RemoveFromEntireList("b");
        FAIL() << "removed down to one element";
    } catch (const Engine::GeneralError& e) {
        EXPECT_STREQ(e.what(), "Can't remove elements from list.");
    }
    EXPECT_EQ(list.Count(), 2);
}

TEST(CyclicListTest, RemovingAnAbsentElementFromEntireListChangesNothing) {
    auto list = Abc();
    list.RemoveFromEntireList("x");
    EXPECT_EQ(list.Count(), 3);
}

TEST(CyclicListTest, RemoveImmediatelyTakesItOutOfTheRoundEvenWhenTheListRefuses) {
    auto list = Abc();
    EXPECT_EQ(list.Get(true, false), "c");
    list.RemoveImmediately("b");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CountLeft(), 1);
    // The current round gives up the element first, and only then does the entire list refuse to
    // go below two. After the exception a is gone from this round but still in the list, so the
    // next round draws c and a.
    EXPECT_THROW(list.RemoveImmediately("a"), Engine::GeneralError);
    EXPECT_EQ(list.CountLeft(), 0) << "the first removal already happened";
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Draw(list, 2, true, false), (Strings{"c", "a"}));
}

}  // namespace
}  // namespace Lumeno
