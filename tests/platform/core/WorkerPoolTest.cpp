#include "platform/core/WorkerPool.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

TEST(WorkerPoolTest, EveryIndexRunsOnceAndTheHelpersRunUnderTheBatchPolicy) {
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        std::vector<std::atomic<int>> runs(500);
        std::mutex mutex;
        std::set<std::thread::id> ranOn;
        std::set<int> policies;  // of the helpers
        const std::thread::id caller = std::this_thread::get_id();
        pool.ForEach(500, [&](int i) {
            ++runs[static_cast<std::size_t>(i)];
            std::this_thread::sleep_for(std::chrono::microseconds(20));  // so that every helper gets some
            std::lock_guard lock(mutex);
            ranOn.insert(std::this_thread::get_id());
            if (std::this_thread::get_id() != caller) policies.insert(sched_getscheduler(0));
        });
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << "index " << i;
        EXPECT_LE(ranOn.size(), static_cast<std::size_t>(threads) + 1);
        EXPECT_EQ(ranOn.count(caller), 1u) << "the caller takes part";
        if (threads > 0) {
            EXPECT_GT(ranOn.size(), 1u);
            EXPECT_EQ(policies, std::set<int>{SCHED_BATCH});
        }
    }
}

TEST(WorkerPoolTest, HandOversRunInIndexOrderEachAfterItsJobWhicheverJobEndsFirst) {
    for (int threads : {0, 3}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        std::vector<std::atomic<bool>> ended(64);
        std::vector<int> order;  // hand-overs run one at a time
        std::vector<int> early;  // handed over before its job ended
        pool.ForEach(
            64,
            [&](int i) {
                // Early indices end last.
                std::this_thread::sleep_for(std::chrono::microseconds(40 * (64 - i)));
                ended[static_cast<std::size_t>(i)] = true;
            },
            [&](int i) {
                if (!ended[static_cast<std::size_t>(i)]) early.push_back(i);
                order.push_back(i);
            });
        std::vector<int> expected(64);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(order, expected);
        EXPECT_TRUE(early.empty());
    }
}

// Every job runs whatever throws; the hand-overs stop before the first index that threw.
TEST(WorkerPoolTest, AThrowingJobOrHandOverLeavesTheJobsRunningAndTheLowestIndexIsRethrown) {
    struct Case {
        std::set<int> jobThrows, handOverThrows;
        const char* rethrown;
        int handedOver;  // hand-overs that ran to their end
    };
    const Case cases[] = {
        {{70, 30}, {}, "job 30", 30},
        {{}, {10}, "hand-over 10", 10},
        {{50}, {20}, "hand-over 20", 20},
        {{5}, {40}, "job 5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rethrown);
        WorkerPool pool(3);
        std::atomic<int> ran = 0;
        int handedOver = 0;
        try {
            pool.ForEach(
                100,
                [&](int i) {
                    ++ran;
                    if (c.jobThrows.count(i)) throw std::runtime_error("job " + std::to_string(i));
                },
                [&](int i) {
                    if (c.handOverThrows.count(i)) throw std::runtime_error("hand-over " + std::to_string(i));
                    ++handedOver;
                });
            ADD_FAILURE() << "nothing was rethrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.rethrown);
        }
        EXPECT_EQ(ran, 100);
        EXPECT_EQ(handedOver, c.handedOver);
        ran = 0;  // and the pool goes on
        pool.ForEach(10, [&](int) { ++ran; });
        EXPECT_EQ(ran, 10);
    }
}

TEST(WorkerPoolTest, CallersOnSeveralThreadsShareThePool) {
    WorkerPool pool(2);
    std::vector<std::atomic<int>> runs(4 * 200);
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back(
            [&, c] { pool.ForEach(200, [&](int i) { ++runs[static_cast<std::size_t>(c * 200 + i)]; }); });
    for (std::thread& t : callers) t.join();
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << "index " << i;
}

TEST(WorkerPoolTest, AWaitingThreadHelpsWithTheWorkUnderWayAndFindsNoneOnceItIsDone) {
    WorkerPool pool(0);
    EXPECT_FALSE(pool.Help());
    std::vector<std::atomic<int>> runs(200);
    std::vector<std::thread::id> ranOn(200);
    std::atomic<bool> started = false, helperRan = false;
    const std::thread::id helper = std::this_thread::get_id();
    std::thread caller([&] {
        pool.ForEach(200, [&](int i) {
            started = true;
            ranOn[static_cast<std::size_t>(i)] = std::this_thread::get_id();
            ++runs[static_cast<std::size_t>(i)];
            if (std::this_thread::get_id() == helper) helperRan = true;
            // The caller keeps work left for the helper until it has taken some (or gives up).
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!helperRan && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        });
    });
    while (!started) std::this_thread::yield();
    const bool helped = pool.Help();
    caller.join();

    EXPECT_TRUE(helped);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << "index " << i;
    EXPECT_GT(std::count(ranOn.begin(), ranOn.end(), helper), 0);
    EXPECT_FALSE(pool.Help());
}

// The caller often finishes the work before a helper wakes: the helper's queued share outlives
// the call and the job it named, and the pool goes while it is still queued.
TEST(WorkerPoolTest, GoingWithSharesStillQueuedNeitherHangsNorRunsAnyJobAgain) {
    for (int round = 0; round < 200; ++round) {
        int runs = 0;
        {
            WorkerPool pool(4);
            pool.ForEach(2, [&](int) {
                static std::mutex mutex;
                std::lock_guard lock(mutex);
                ++runs;
            });
        }
        ASSERT_EQ(runs, 2) << "round " << round;
    }
}

// A child has no copy of the parent's threads: its work must still be done, by the caller.
TEST(WorkerPoolTest, AForkedChildRunsTheWorkOnTheCaller) {
    WorkerPool pool(2);
    pool.ForEach(8, [](int) {});  // the parent's threads exist and wait for work

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(10);  // work handed to the parent's threads would never finish: fail instead of hanging
        std::vector<int> runs(50);
        pool.ForEach(50, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
        _exit(runs == std::vector<int>(50, 1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    std::atomic<int> ran = 0;  // and the parent's pool goes on as before
    pool.ForEach(8, [&](int) { ++ran; });
    EXPECT_EQ(ran, 8);
}

TEST(WorkerPoolTest, TheSharedPoolLeavesAHardwareThreadToTheFrameLoop) {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    // The caller is one of the threads at work.
    EXPECT_EQ(WorkerPool::Shared().Threads() + 1, std::clamp(hardware - 1, 1, 4));
}

}  // namespace
}  // namespace Engine
