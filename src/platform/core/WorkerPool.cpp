#include "platform/core/WorkerPool.h"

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
#include <vector>

#include "platform/core/BatchThread.h"

namespace Engine {

// One ForEach. Indices are claimed from a counter, so each runs once whoever claims it. The job
// and the hand-over live on the caller's stack: a thread touches them only for an index it
// claimed, before it counts that index finished, and the caller returns only once every index has
// finished. A thread that wakes late finds nothing left to claim and lets go of the batch, which
// it keeps alive until then.
//
// Hand-overs: whoever finishes a job tries to take the hand-over lock and hands over every index
// done from the next one on; a thread that finds the lock taken leaves that to its holder, who
// looks again once it lets go. What is left when all jobs are done, the caller hands over.
struct WorkerPool::Batch {
    enum : char { kPending, kDone, kFailed };

    const std::function<void(int)>* job = nullptr;
    const std::function<void(int)>* handOver = nullptr;  // null: none
    int count = 0;
    std::atomic<int> next = 0;
    std::atomic<int> finished = 0;
    std::unique_ptr<std::atomic<char>[]> states;  // of each index's job
    std::mutex handOverMutex;
    std::atomic<int> handedOver = 0;    // advanced under handOverMutex
    std::atomic<bool> stopped = false;  // no more hand-overs: an index failed
    std::mutex mutex;
    std::condition_variable done;
    int failedIndex = std::numeric_limits<int>::max();
    std::exception_ptr failure;

    Batch(const std::function<void(int)>& job, const std::function<void(int)>& handOver, int count)
        : job(&job),
          handOver(handOver ? &handOver : nullptr),
          count(count),
          states(std::make_unique<std::atomic<char>[]>(static_cast<std::size_t>(count))) {}

    void Fail(int i) {
        std::lock_guard lock(mutex);
        if (i < failedIndex) {
            failedIndex = i;
            failure = std::current_exception();
        }
    }

    void Work() {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            char state = kDone;
            try {
                (*job)(i);
            } catch (...) {
                Fail(i);
                state = kFailed;
            }
            states[static_cast<std::size_t>(i)].store(state, std::memory_order_release);
            if (handOver) HandOver(false);
            if (finished.fetch_add(1) + 1 == count) {
                std::lock_guard lock(mutex);
                done.notify_all();
            }
        }
    }

    bool NextIsDone() const {
        const int i = handedOver.load();
        return !stopped && i < count && states[static_cast<std::size_t>(i)].load(std::memory_order_acquire) != kPending;
    }

    /// With `wait`, waits for the lock; else leaves the hand-overs to the thread that holds it.
    void HandOver(bool wait) {
        do {
            std::unique_lock lock(handOverMutex, std::defer_lock);
            if (wait) lock.lock();
            else if (!lock.try_lock()) return;
            while (NextIsDone()) {
                const int i = handedOver.load();
                try {
                    if (states[static_cast<std::size_t>(i)] == kFailed) stopped = true;
                    else (*handOver)(i);
                } catch (...) {
                    Fail(i);
                    stopped = true;
                }
                if (!stopped) handedOver = i + 1;
            }
            // A job that ended while this thread held the lock left its hand-over to it.
        } while (NextIsDone());
    }
};

struct WorkerPool::State {
    pid_t process = getpid();
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Batch>> batches;    // one entry per thread asked to help
    std::vector<std::shared_ptr<Batch>> underWay;  // every ForEach not yet returned, for Help
    bool stopping = false;
    std::vector<std::thread> threads;

    void Run() {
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
    for (int i = 0; i < threads; ++i)
        _state->threads.push_back(StartBatchThread([state = _state.get()] { state->Run(); }));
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

void WorkerPool::ForEach(int count, const std::function<void(int)>& job, const std::function<void(int)>& handOver) {
    if (count <= 0) return;
    auto batch = std::make_shared<Batch>(job, handOver, count);
    const bool forked = _state->process != getpid();
    const int helpers = forked ? 0 : std::min(Threads(), count - 1);
    if (!forked) {
        {
            std::lock_guard lock(_state->mutex);
            for (int i = 0; i < helpers; ++i) _state->batches.push_back(batch);
            _state->underWay.push_back(batch);
        }
        if (helpers == 1) _state->wake.notify_one();
        else if (helpers > 1) _state->wake.notify_all();
    }
    batch->Work();
    {
        std::unique_lock lock(batch->mutex);
        batch->done.wait(lock, [&] { return batch->finished.load() == count; });
    }
    if (!forked) {
        std::lock_guard lock(_state->mutex);
        std::erase(_state->underWay, batch);
    }
    // Every job has ended and no other thread hands over any more.
    if (handOver) batch->HandOver(true);
    if (batch->failure) std::rethrow_exception(batch->failure);
}

bool WorkerPool::Help() {
    if (_state->process != getpid()) return false;
    std::shared_ptr<Batch> batch;
    {
        std::lock_guard lock(_state->mutex);
        for (const std::shared_ptr<Batch>& b : _state->underWay)
            if (b->next.load() < b->count) {
                batch = b;
                break;
            }
    }
    if (!batch) return false;
    batch->Work();
    return true;
}

}  // namespace Engine
