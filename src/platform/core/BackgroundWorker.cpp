#include "platform/core/BackgroundWorker.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/BatchThread.h"

namespace Engine {

struct BackgroundWorker::State {
    pid_t process = getpid();
    std::mutex mutex;
    std::condition_variable wake;  // the thread: a job or the end
    std::condition_variable idle;  // Drain: the queue ran dry
    std::deque<std::function<void()>> jobs;
    bool running = false;  // the thread is inside a job
    bool stopping = false;
    std::thread thread;

    void Start() {
        thread = StartBatchThread([this] { Run(); });
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, with everything posted done
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job();
            job = nullptr;  // what it holds goes on this thread, outside the lock
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

BackgroundWorker::BackgroundWorker() : _state(std::make_unique<State>()) { _state->Start(); }

BackgroundWorker::~BackgroundWorker() {
    State& state = Current();
    if (!state.thread.joinable()) return;
    {
        std::lock_guard lock(state.mutex);
        state.stopping = true;
    }
    state.wake.notify_one();
    state.thread.join();
}

BackgroundWorker::State& BackgroundWorker::Current() {
    if (_state->process != getpid()) {
        // Its thread and its lock's holder, if any, stayed in the parent: neither may be touched.
        (void)_state.release();
        _state = std::make_unique<State>();
    }
    return *_state;
}

void BackgroundWorker::Post(std::function<void()> job) {
    State& state = Current();
    {
        std::lock_guard lock(state.mutex);
        state.jobs.push_back(std::move(job));
    }
    if (!state.thread.joinable()) state.Start();
    else state.wake.notify_one();
}

void BackgroundWorker::Drain() {
    State& state = Current();
    std::unique_lock lock(state.mutex);
    state.idle.wait(lock, [&state] { return state.jobs.empty() && !state.running; });
}

}  // namespace Engine
