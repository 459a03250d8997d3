#pragma once
// Copyable value handle to a tween or sequence: a slot and a generation, checked on every use. A
// handle to a tween that finished or was killed reads as inactive, and every call on it does
// nothing; it never reaches a later tween that reuses the slot.
//
// Setters apply at once, with two exceptions: SetDelay and SetRelative only matter before the tween
// starts, and the options of a tween inside a sequence (delay, loops) are read when the sequence
// starts. Pause and Play on a tween inside a sequence do nothing: the sequence drives it.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

namespace Engine {

class Object;

class TweenHandle {
public:
    TweenHandle() = default;

    /// The tween exists and has neither finished nor been killed.
    bool IsActive() const;
    /// Active and not paused (inside a sequence: the sequence is playing). A tween waiting in its
    /// start delay is playing.
    bool IsPlaying() const;
    /// Ends the tween. With `complete` it first jumps to its end state, raising OnStepComplete for the
    /// loops it skips and OnComplete; OnKill comes last either way. A tween looping forever ends at
    /// the end value of the loop it is in.
    void Kill(bool complete = false);
    /// Same as Kill(true).
    void Complete();
    void Pause();
    void Play();

    /// The handle was given a tween (it may have ended since: see IsActive).
    explicit operator bool() const { return _slot != 0; }
    bool operator==(const TweenHandle&) const = default;

    /// Seconds before the tween starts; played once, not before every loop.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    /// Plays the tween `count` times in all; -1 (any negative count) loops forever.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetUpdate(UpdateMode mode);
    /// Advances by the unscaled frame time, so the tween keeps running while the time scale is 0.
    TweenHandle& SetIgnoreTimeScale(bool ignore);
    /// The end value is an offset from the start value (rotations: applied in the parent's space).
    TweenHandle& SetRelative(bool relative);
    /// The tween is killed silently, without callbacks, once `target` is destroyed.
    TweenHandle& SetTarget(Object* target);

    TweenHandle& OnComplete(std::function<void()> callback);
    /// After every loop, the last one included.
    TweenHandle& OnStepComplete(std::function<void()> callback);
    /// After every update that moved the tween.
    TweenHandle& OnUpdate(std::function<void()> callback);
    /// When the tween ends, completed or killed; not for silent kills (lost target, engine reset).
    TweenHandle& OnKill(std::function<void()> callback);

protected:
    TweenHandle(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

private:
    friend class TweenManager;
    std::uint32_t _slot = 0;  // 0: no tween
    std::uint32_t _generation = 0;
};

}  // namespace Engine
