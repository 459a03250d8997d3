#include "platform/core/BackgroundWorker.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

namespace Engine {
namespace {

TEST(BackgroundWorkerTest, JobsRunInPostingOrderOnABatchThreadOfTheirOwn) {
    BackgroundWorker worker;
    std::vector<int> order;  // touched by the worker only until Drain returns
    std::thread::id ranOn;
    int policy = -1;
    worker.Post([&] {
        ranOn = std::this_thread::get_id();
        policy = sched_getscheduler(0);
    });
    for (int i = 0; i < 200; ++i) worker.Post([&order, i] { order.push_back(i); });
    worker.Drain();

    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(policy, SCHED_BATCH);
}

TEST(BackgroundWorkerTest, DrainWaitsForAJobUnderWayAndTheWorkerTakesMoreAfterwards) {
    BackgroundWorker worker;
    std::promise<void> started;
    std::atomic<int> done = 0;
    worker.Post([&] {
        started.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++done;
    });
    started.get_future().wait();  // Drain must wait for a job already taken off the queue
    worker.Drain();
    EXPECT_EQ(done, 1);
    worker.Post([&] { ++done; });
    worker.Drain();
    EXPECT_EQ(done, 2);
}

TEST(BackgroundWorkerTest, DestructionRunsEveryJobPostedBefore) {
    std::atomic<int> done = 0;
    {
        BackgroundWorker worker;
        for (int i = 0; i < 3; ++i)
            worker.Post([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++done;
            });
    }
    EXPECT_EQ(done, 3);
}

// A child has no copy of the parent's thread: its jobs must still run, on a thread of its own.
TEST(BackgroundWorkerTest, AForkedChildRunsItsJobsOnAFreshThread) {
    BackgroundWorker worker;
    worker.Post([] {});
    worker.Drain();  // the parent's thread exists and waits for work

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(10);  // a job posted to the parent's thread would never run: fail instead of hanging
        int ran = 0;
        worker.Post([&ran] { ran = 1; });
        worker.Drain();
        _exit(ran == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    int ran = 0;  // and the parent's worker goes on as before
    worker.Post([&ran] { ran = 1; });
    worker.Drain();
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace Engine
