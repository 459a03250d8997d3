#pragma once
// The record behind a TweenHandle: options, callbacks and the play position of one tween or
// sequence. The TweenManager owns every record and frees it only between its own calls, so a
// record stays valid while any of its callbacks run, even when they kill it.
//
// Time model. `elapsed` runs from 0 over the start delay, then `loops` times over Duration().
// Goto(elapsed) moves there: the start value is captured (Startup) when the delay has passed, not
// at creation; every loop end crossed on the way is applied and raises OnStepComplete; the end
// raises OnComplete. Sequences drive their children with Goto as well, backwards too (yoyo loops
// and rewinds); callbacks only run while a tween's own time moves forward. Every Goto first checks
// the target: a tween whose target is gone is killed silently before it reads or writes anything,
// inside a sequence as well as on its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenOptions.h"

namespace Engine {

// Aligned to a cache line, so that the fields a pass reads span as few lines as they can.
class alignas(64) Tween {
public:
    /// The callbacks a handle can set. Most tweens have none, so they live apart from the record.
    struct Callbacks {
        std::function<void()> onComplete, onStepComplete, onUpdate, onKill;
    };
    using Callback = std::function<void()> Callbacks::*;

    virtual ~Tween() = default;

    // The record starts with what moving it reads, and a value tween's value comes right after
    // the few fields below it, so a pass reads two cache lines of each tween it moves.

    // Options (set through the handle).
    ObjectId target;  // slot 0: none
    float delay = 0;
    int loops = 1;  // -1: forever
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    UpdateMode updateMode = UpdateMode::Frame;  // changed through TweenManager::SetUpdateMode
    bool ignoreTimeScale = false;
    bool relative = false;

    // Bookkeeping of the manager.
    bool paused = false;
    bool killed = false;
    bool fresh = true;  // not advanced yet: its first update advances by 0
    /// The update pass this tween was made in (by a callback), if any: its first update, in the
    /// next pass of that mode, then advances by the full step, so a tween restarted from its own
    /// completion keeps its rhythm instead of losing a frame every cycle.
    std::optional<UpdateMode> madeInPass;

private:
    bool _started = false;
    bool _atEnd = false;
    float _duration = 0;
    double _elapsed = 0;
    std::int64_t _completedLoops = 0;

public:
    Tween* owner = nullptr;  // the sequence that drives this tween; set through TweenManager::Adopt
    TweenHandle handle;
    std::uint32_t index = 0;  // its place in the manager's list of records

    /// Seconds from creation to the end, delay included; infinite for endless loops.
    double Span() const;
    bool LoopsForever() const { return EffectiveLoops() < 0; }
    bool Started() const { return _started; }
    /// Index of the loop being played.
    std::int64_t CurrentLoop() const { return _completedLoops; }
    bool IsPlaying() const { return !paused && (!owner || owner->IsPlaying()); }
    bool TargetLost() const { return target.slot != 0 && !Object::IsAlive(target); }

    void Advance(double seconds) { Goto(_elapsed + seconds, true); }
    /// Moves to `elapsed` seconds after creation; `fire` lets callbacks run (when moving forward).
    void Goto(double elapsed, bool fire);
    /// Back to the start state, without starting a tween that has not started yet.
    void Rewind();
    /// Plays on to the end, callbacks included; a tween looping forever ends with its current loop.
    void JumpToEnd();

    /// The callbacks, made on first use.
    Callbacks& EditCallbacks();
    /// Runs one of the callbacks, if set; false if the tween was killed meanwhile.
    bool Raise(Callback which);
    /// Runs `callback` (a copy: the callback may replace itself); false if the tween was killed meanwhile.
    bool Raise(const std::function<void()>& callback);
    /// Kills the tweens this one drives, silently.
    virtual void ReleaseChildren() {}

protected:
    /// Seconds of one loop.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    /// Captures start values; called once, when the delay has passed.
    virtual void Startup() = 0;
    /// Shows the state `loopTime` seconds into loop `loop`.
    virtual void Apply(std::int64_t loop, float loopTime, bool fire) = 0;
    /// Eased progress of a loop of `duration` seconds, running backwards in the odd loops of a yoyo.
    float Progress(std::int64_t loop, float loopTime, float duration) const;

private:
    int EffectiveLoops() const;
    int LoopsOf(float duration) const;
    double SpanOf(float duration) const;
    std::int64_t LoopsDoneAt(double played, float duration) const;
    /// Apply, unless the target is gone (then the tween is killed silently); false once killed.
    /// `targetChecked`: nothing has run since the target was last found alive.
    bool Drive(std::int64_t loop, float loopTime, bool fire, bool targetChecked);

    std::unique_ptr<Callbacks> _callbacks;
};

}  // namespace Engine
