/*
 * Checks the record of frame steps and its replay. Frames are counted from 1 as their pass begins,
 * and a replay hands back the steps of a chosen range in order. Equal steps in a row share one
 * run, and the number of runs kept is limited.
 */
#include "platform/core/FrameHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Engine {
namespace {

// The history is static and outlives a test, so it is cleared on both sides of each one.
class FrameHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { FrameHistory::Clear(); }
    void TearDown() override { FrameHistory::Clear(); }
    static void Run(const std::vector<float>& dts) {
        for (float dt : dts) {
            FrameHistory::BeginFramePass(dt);
            FrameHistory::EndFramePass();
        }
    }
    static std::vector<float> Replayed(std::uint64_t from, std::uint64_t to) {
        std::vector<float> out;
        FrameHistory::Replay(from, to, [&](float dt) { out.push_back(dt); });
        return out;
    }
};

TEST_F(FrameHistoryTest, AReplayGivesEachFrameAfterTheFirstUpToTheLastItsOwnStep) {
    // Runs of equal steps and single ones: frames 1..9.
    Run({0.5f, 0.5f, 0.5f, 0.25f, 0.1f, 0.1f, 0.f, 0.5f, 0.5f});
    ASSERT_EQ(FrameHistory::Frames(), 9u);
    struct Case {
        std::uint64_t from, to;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {0, 9, {0.5f, 0.5f, 0.5f, 0.25f, 0.1f, 0.1f, 0.f, 0.5f, 0.5f}},
        {8, 9, {0.5f}},
        {2, 5, {0.5f, 0.25f, 0.1f}},
        {5, 7, {0.1f, 0.f}},
        {3, 3, {}},
        {6, 4, {}},
        {9, 12, {}},
    };
    // The range leaves out its start and includes its end: 2..5 gives the steps of frames 3, 4 and
    // 5, which are 0.5, 0.25 and 0.1. An empty, reversed or not yet recorded range gives nothing.
    for (const Case& c : cases) EXPECT_EQ(Replayed(c.from, c.to), c.steps) << c.from << ".." << c.to;
}

TEST_F(FrameHistoryTest, AFramePassIsCountedFromItsBeginning) {
    EXPECT_FALSE(FrameHistory::InFramePass());
    FrameHistory::BeginFramePass(0.02f);
    EXPECT_TRUE(FrameHistory::InFramePass());
    EXPECT_EQ(FrameHistory::Frames(), 1u);
    FrameHistory::EndFramePass();
    EXPECT_FALSE(FrameHistory::InFramePass());
}

TEST_F(FrameHistoryTest, ARunningFixedStepIsOneRunAndOnlyTheOldestOfManyChangingStepsAreForgotten) {
    Run(std::vector<float>(100000, 1.f / 60.f));
    EXPECT_EQ(Replayed(0, FrameHistory::Frames()).size(), 100000u);
    FrameHistory::Clear();
    std::vector<float> changing;
    // Neighbouring steps differ, so each frame takes a run of its own. Ten runs too many push out
    // steps 1 to 10, which leaves 11 at the front.
    for (std::size_t i = 0; i < FrameHistory::kKeptRuns + 10; ++i) changing.push_back(static_cast<float>(i + 1));
    Run(changing);
    const std::vector<float> all = Replayed(0, FrameHistory::Frames());
    ASSERT_EQ(all.size(), FrameHistory::kKeptRuns);
    EXPECT_EQ(all.front(), 11.f);
    EXPECT_EQ(all.back(), static_cast<float>(FrameHistory::kKeptRuns + 10));
}

}  // namespace
}  // namespace Engine
