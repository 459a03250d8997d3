#pragma once
// One long-lived thread that runs the jobs the frame loop hands off (durable saves, navigation
// builds) in the order they were posted, without taking the CPU from the frame loop.
//
// Why long-lived: a thread created in a frame is placed by the scheduler at once, often on the
// frame loop's own core, and the frame then waits a whole scheduler slice (3-5 ms) while the new
// thread runs; the policy of a new thread is applied only after that placement. A thread that
// already exists is woken instead, which goes to an idle core when there is one, and it runs under
// the batch policy, which never preempts a running thread on wakeup; it still gets its fair share
// of the CPU, so the work is not starved.
//
// Contracts:
// - The thread starts with the worker, so make the worker before the frames that use it; jobs run
//   one at a time, in posting order.
// - Drain and the destructor return once every job posted before them has run.
// - Post and Drain come from one thread at a time.
// - A child of a fork has none of its parent's threads: the worker there forgets the parent's
//   thread and its queue, and starts a fresh thread on its next Post.
// - The thread starts under the batch policy where the system allows it, else as an ordinary one.
#include <functional>
#include <memory>

namespace Engine {

class BackgroundWorker {
public:
    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void Post(std::function<void()> job);
    void Drain();

private:
    struct State;
    /// The state of this process's thread; replaced in a forked child.
    State& Current();

    std::unique_ptr<State> _state;
};

}  // namespace Engine
