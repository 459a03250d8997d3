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
// - Several threads may call ForEach at once; the calls share the pool's threads.
// - A job that throws does not stop the others: once all have run, ForEach rethrows the exception
//   of the lowest index that threw.
// - A child of a fork has none of its parent's threads: there the caller runs every index itself.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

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
    void ForEach(int count, const std::function<void(int)>& job);

    /// The results of `f(0)` .. `f(count - 1)`, in index order whichever thread made them.
    template <class F>
    auto Map(int count, F&& f) -> std::vector<std::invoke_result_t<F&, int>> {
        std::vector<std::invoke_result_t<F&, int>> results(count > 0 ? static_cast<std::size_t>(count) : 0);
        ForEach(count, [&](int i) { results[static_cast<std::size_t>(i)] = f(i); });
        return results;
    }

private:
    struct Batch;
    struct State;

    std::unique_ptr<State> _state;
};

}  // namespace Engine
