#pragma once
// Frame routines as C++20 coroutines. A routine runs on a host component:
//   Routine Blink() { while (true) { ...; co_await NextFrame{}; } }
//   RoutineHandle h = component.StartRoutine(Blink());
// Waits: NextFrame (resumes in the next frame's routine step), EndOfFrame (after rendering this
// frame), WaitUntil{pred} (re-checked once per frame), WaitSeconds{s} (scaled) and
// WaitSecondsUnscaled{s}. An exception thrown inside a routine ends it and is logged.
// A WaitUntil predicate captures routine locals by reference only: GCC 12 destroys the
// temporaries of a co_await expression twice, so a by-value capture of a shared_ptr or string
// is released twice. Trivially destructible captures (pointers, numbers) are fine either way.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace Engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitSeconds {
    float seconds;
};
struct WaitSecondsUnscaled {
    float seconds;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Until, Seconds, SecondsUnscaled };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::function<bool()> condition;
        double resumeAt = 0;
        int waitFrame = 0;  // frame waits become due in a later frame than this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitSecondsUnscaled w);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release();

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    std::coroutine_handle<promise_type> _handle;
};

/// Identifies a started routine; stays valid (and does nothing) after the routine ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Engine
