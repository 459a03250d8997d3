#pragma once
// Owns every suspended routine and resumes it at its wait's point in the frame.
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Engine {

class RoutineScheduler {
public:
    static RoutineHandle Start(ObjectId host, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(ObjectId host);
    static bool IsRunning(RoutineHandle handle);
    /// Resumes the routines whose wait is over (frame step) or that wait for the end of the frame.
    static void ResumeFrame();
    static void ResumeEndOfFrame();
    static void Clear();
    static std::size_t Count();

private:
    using Handle = std::coroutine_handle<Routine::promise_type>;
    struct Entry {
        std::uint64_t id;
        ObjectId host;
        Handle handle;
        bool stopped = false;
        bool running = false;
    };
    static std::vector<Entry>& Entries();
    static void Step(std::size_t index);
    static void Resume(WaitKind phase);
};

}  // namespace Engine
