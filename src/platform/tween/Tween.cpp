#include "platform/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <utility>

#include "platform/tween/TweenManager.h"

namespace Engine {
namespace {
// Frame times summed in floating point miss exact loop ends by far less than this; without it a
// 1 s tween stepped at 1/60 s could end one frame late.
constexpr double kEpsilon = 1e-5;
}  // namespace

int Tween::EffectiveLoops() const { return LoopsOf(Duration()); }

int Tween::LoopsOf(float duration) const {
    // A loop of no length cannot repeat forever: it plays once.
    return loops < 0 && duration <= 0 ? 1 : loops;
}

double Tween::Span() const { return SpanOf(Duration()); }

double Tween::SpanOf(float duration) const {
    const int count = LoopsOf(duration);
    if (count < 0) return std::numeric_limits<double>::infinity();
    return delay + static_cast<double>(count) * duration;
}

std::int64_t Tween::LoopsDoneAt(double played, float duration) const {
    const int count = LoopsOf(duration);
    if (duration <= 0) return count;
    // Never negative here, so truncation is the floor (without a library call).
    const auto done = static_cast<std::int64_t>((played + kEpsilon) / duration);
    return count < 0 ? done : std::min<std::int64_t>(done, count);
}

// The duration is read again after the start: a sequence lays out its timeline when it starts.
void Tween::Goto(double elapsed, bool fire) {
    if (killed) return;
    if (TargetLost()) {
        // Before Startup: a start value read from a destroyed target would read freed memory.
        TweenManager::Instance().KillSilently(*this);
        return;
    }
    // Cleared whenever other code (a getter, a callback, a child) has run since the check above.
    bool targetChecked = true;
    float duration = Duration();
    const double span = SpanOf(duration);
    elapsed = std::clamp(elapsed, 0.0, span);
    if (elapsed > span - kEpsilon) elapsed = span;
    const bool atEnd = elapsed >= span;
    // Standing still shows nothing new (so a finished child of a sequence does not keep rewriting
    // its value), unless a callback completes the tween while it stands at its end.
    if (_started && elapsed == _elapsed && !(fire && atEnd && !_atEnd)) return;
    fire = fire && elapsed >= _elapsed;
    _elapsed = elapsed;
    if (!_started) {
        if (elapsed + kEpsilon < delay) return;
        _started = true;
        Startup();
        targetChecked = false;
        duration = Duration();
    }

    const double played = std::max(0.0, elapsed - delay);
    const std::int64_t done = LoopsDoneAt(played, duration);
    const std::int64_t last = LoopsOf(duration) - 1;
    if (fire) {
        // Every loop end on the way is shown and announced; the last one waits for the final state.
        while (_completedLoops < done && !(atEnd && _completedLoops == last)) {
            if (!Drive(_completedLoops, duration, true, std::exchange(targetChecked, false))) return;
            ++_completedLoops;
            if (!Raise(&Callbacks::onStepComplete)) return;
        }
    }
    _completedLoops = atEnd ? last : done;

    const float loopTime = atEnd
                               ? duration
                               : static_cast<float>(std::clamp(played - static_cast<double>(_completedLoops) * duration,
                                                               0.0, static_cast<double>(duration)));
    if (!Drive(_completedLoops, loopTime, fire, targetChecked)) return;
    if (fire && _callbacks && _callbacks->onUpdate && !Raise(&Callbacks::onUpdate)) return;
    const bool reachedEnd = atEnd && !_atEnd;
    _atEnd = atEnd;
    if (fire && reachedEnd) {
        if (!Raise(&Callbacks::onStepComplete)) return;
        TweenManager::Instance().Finished(*this);
    }
}

void Tween::Rewind() {
    if (_started) Goto(0, false);
    else _elapsed = 0;
}

void Tween::JumpToEnd() {
    if (LoopsForever()) loops = static_cast<int>(std::min<std::int64_t>(_completedLoops + 1, INT_MAX));
    // The span may have shrunk below the position a running walk over loops already set.
    _elapsed = std::min(_elapsed, Span());
    Goto(Span(), true);
}

Tween::Callbacks& Tween::EditCallbacks() {
    if (!_callbacks) _callbacks = std::make_unique<Callbacks>();
    return *_callbacks;
}

bool Tween::Raise(Callback which) { return _callbacks ? Raise(_callbacks.get()->*which) : !killed; }

bool Tween::Raise(const std::function<void()>& callback) {
    if (callback) {
        auto run = callback;
        run();
    }
    return !killed;
}

float Tween::Progress(std::int64_t loop, float loopTime, float duration) const {
    float x = duration > 0 ? std::clamp(loopTime / duration, 0.f, 1.f) : 1.f;
    if (loopType == LoopType::Yoyo && loop % 2 != 0) x = 1.f - x;
    return ApplyEase(ease, x);
}

bool Tween::Drive(std::int64_t loop, float loopTime, bool fire, bool targetChecked) {
    if (!targetChecked && TargetLost()) {
        TweenManager::Instance().KillSilently(*this);
        return false;
    }
    Apply(loop, loopTime, fire);
    return !killed;
}

}  // namespace Engine
