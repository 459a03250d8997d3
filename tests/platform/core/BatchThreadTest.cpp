/*
 * Checks that StartBatchThread runs a callable once on a separate thread under SCHED_BATCH, leaves
 * the caller's own policy alone, and has released the callable's captures by the time the thread
 * is joined.
 */
#include "platform/core/BatchThread.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace Engine {
namespace {

TEST(BatchThreadTest, TheBodyRunsOnceOnAThreadOfItsOwnUnderTheBatchPolicyAndWhatItHoldsGoesWithIt) {
    auto held = std::make_shared<int>(0);
    int runs = 0, policy = -1;
    std::thread::id ranOn;
    std::thread thread = StartBatchThread([&, held] {
        ++runs;
        ranOn = std::this_thread::get_id();
        policy = sched_getscheduler(0);
    });
    // The join orders the body's plain writes before the reads below.
    thread.join();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(policy, SCHED_BATCH);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER) << "the starting thread keeps its own policy";
    EXPECT_EQ(held.use_count(), 1) << "the body was let go with its thread";
}

}  // namespace
}  // namespace Engine
