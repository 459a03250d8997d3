#pragma once
// A few long-lived threads that split one piece of work (the tiles of a navigation build) with the
// thread that asks for it.
//
// Why long-lived and why the batch policy: see BackgroundWorker.h. A thread made in the middle of
// a build is placed at once, often on the frame loop's core, and takes a scheduler slice from the
// frame; threads made once and woken later go to idle cores, and under the batch policy they never
// preempt a running thread on wakeup.
//
// Contracts:
// - The threads start with the pool, so make it before the frames that use it (Shared() makes it
//   at its first call); they are joined when it goes.
// - ForEach runs the job once for each index, on the pool's threads and on the calling thread, and
//   returns when every index has run. The caller takes part, so a pool without threads, or one
//   whose threads are all busy, still finishes the work.
// - The hand-over, if given, runs for each index in index order, one at a time, each after that
//   index's job: results made in any order are taken in a fixed one. It runs on whichever thread
//   finds the next index done, overlapped with the jobs of later indices.
// - Several threads may call ForEach at once; the calls share the pool's threads. Any thread may
//   Help with the work under way.
// - A job or hand-over that throws does not stop the other jobs, but no later index is handed
//   over; once all have run, ForEach rethrows the exception of the lowest index that threw.
// - A child of a fork has none of its parent's threads: there the caller runs every index itself.
#include <functional>
#include <memory>

namespace Engine {

class WorkerPool {
public:
    /// `threads` helpers beside each caller; 0 runs everything on the caller.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The process's pool: with its caller, min(4, hardware threads - 1) threads work, so one
    /// hardware thread stays with the frame loop.
    static WorkerPool& Shared();

    int Threads() const;
    void ForEach(int count, const std::function<void(int)>& job, const std::function<void(int)>& handOver = {});
    /// Runs jobs of a ForEach under way (on any thread) whose indices are not all taken yet, on
    /// the calling thread, until none is left to take; false when there was none. For a thread that
    /// would otherwise only wait for that work.
    bool Help();

private:
    struct Batch;
    struct State;

    std::unique_ptr<State> _state;
};

}  // namespace Engine
