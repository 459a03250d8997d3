#pragma once
// The threads that take work off the frame loop (the background worker's, the worker pool's) run
// under the batch policy: it never preempts a running thread on wakeup, so a woken helper does not
// take a scheduler slice from the frame loop, yet it still gets its fair share of the CPU. Why they
// are long-lived as well: see BackgroundWorker.h.
#include <functional>
#include <thread>

namespace Engine {

/// A thread that runs `body` under the batch policy where the system allows it, else as an
/// ordinary thread.
std::thread StartBatchThread(std::function<void()> body);

}  // namespace Engine
