/*
 * Records in the promise what a routine is waiting for, then suspends it; the scheduler later
 * reads these fields to decide when to resume. The other half manages ownership: a Routine
 * destroys its coroutine unless Release has handed it on.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace Engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    waitFrame = Time::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    waitFrame = Time::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    waitFrame = Time::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    waitFrame = Time::FrameCount();
    // Uses scaled time: a 2 second wait begun at 10 is due once Time::Now() reaches 12.
    resumeAt = Time::Now() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSecondsUnscaled w) {
    wait = WaitKind::SecondsUnscaled;
    waitFrame = Time::FrameCount();
    resumeAt = Time::UnscaledTime() + w.seconds;
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The coroutine held so far is destroyed first, since overwriting the handle would leak
        // its frame.
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<Routine::promise_type> Routine::Release() {
    auto h = _handle;
    // Clearing the handle keeps the destructor from destroying a coroutine the caller now owns.
    _handle = nullptr;
    return h;
}

}  // namespace Engine
