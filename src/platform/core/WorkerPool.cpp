#include "platform/core/WorkerPool.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace Engine {

// One ForEach. Indices are claimed from a counter, so each runs once whoever claims it. The job
// lives on the caller's stack: it is touched only by a thread holding an unfinished index, and the
// caller returns only once every index has finished. A thread that wakes late finds nothing left
// to claim and lets go of the batch, which it keeps alive until then.
struct WorkerPool::Batch {
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    std::atomic<int> next = 0;
    std::atomic<int> finished = 0;
    std::mutex mutex;
    std::condition_variable done;
    int failedIndex = std::numeric_limits<int>::max();
    std::exception_ptr failure;

    void Work() {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                (*job)(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (i < failedIndex) {
                    failedIndex = i;
                    failure = std::current_exception();
                }
            }
            if (finished.fetch_add(1) + 1 == count) {
                std::lock_guard lock(mutex);
                done.notify_all();
            }
        }
    }
};

struct WorkerPool::State {
    pid_t process = getpid();
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Batch>> batches;  // one entry per thread asked to help
    bool stopping = false;
    std::vector<std::thread> threads;

    void Run() {
        const sched_param priority{};
        sched_setscheduler(0, SCHED_BATCH, &priority);  // best effort: an ordinary thread still works
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !batches.empty(); });
            // Entries still queued at the end have nothing left: their callers finished them.
            if (stopping) return;
            std::shared_ptr<Batch> batch = std::move(batches.front());
            batches.pop_front();
            lock.unlock();
            batch->Work();
            batch.reset();
            lock.lock();
        }
    }
};

WorkerPool::WorkerPool(int threads) : _state(std::make_unique<State>()) {
    for (int i = 0; i < threads; ++i) _state->threads.emplace_back([state = _state.get()] { state->Run(); });
}

WorkerPool::~WorkerPool() {
    if (_state->process != getpid()) {
        // Its threads and its lock's holder, if any, stayed in the parent: neither may be touched.
        (void)_state.release();
        return;
    }
    {
        std::lock_guard lock(_state->mutex);
        _state->stopping = true;
    }
    _state->wake.notify_all();
    for (std::thread& t : _state->threads) t.join();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4) - 1);
    return pool;
}

int WorkerPool::Threads() const { return static_cast<int>(_state->threads.size()); }

void WorkerPool::ForEach(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    auto batch = std::make_shared<Batch>();
    batch->job = &job;
    batch->count = count;
    const bool forked = _state->process != getpid();
    const int helpers = forked ? 0 : std::min(Threads(), count - 1);
    if (helpers > 0) {
        {
            std::lock_guard lock(_state->mutex);
            for (int i = 0; i < helpers; ++i) _state->batches.push_back(batch);
        }
        if (helpers == 1) _state->wake.notify_one();
        else _state->wake.notify_all();
    }
    batch->Work();
    std::unique_lock lock(batch->mutex);
    batch->done.wait(lock, [&] { return batch->finished.load() == count; });
    if (batch->failure) std::rethrow_exception(batch->failure);
}

}  // namespace Engine
