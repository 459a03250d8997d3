#pragma once
// A tween of one value reached through a getter and a setter: float, vectors (colours too) and
// quaternions (slerp, the shortest way). The value of loop `n` at eased progress `e` is
// start + change * (k + e), with k = n for incremental loops and 0 otherwise; for quaternions
// "+ change * x" is the rotation `change` raised to the power x, applied before the start rotation.
// The change is prepared once, at the start: a rotation's axis and angle are found there, not at
// every update.
#include <functional>
#include <utility>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Engine {

namespace TweenValues {
template <class T>
T Change(T from, T to) {
    return to - from;
}
template <class T>
T Prepare(T change) {
    return change;
}
template <class T>
T Offset(T base, T change, float times) {
    return base + change * times;
}

/// A rotation change as its loops apply it: the unit axis and half the angle.
struct RotationChange {
    Vector3 axis{0, 1, 0};
    float halfAngle = 0;
    bool none = true;  // too small an angle to have an axis: the start rotation stays
};
Quaternion Change(Quaternion from, Quaternion to);
RotationChange Prepare(Quaternion change);
Quaternion Offset(Quaternion base, const RotationChange& change, float times);

template <class T>
using PreparedChange = decltype(Prepare(std::declval<T>()));
}  // namespace TweenValues

/// `Getter` and `Setter` are any callables; the transform tweens pass their own small lambdas, so
/// a frame's write is a direct call on values stored in the record.
template <class T, class Getter = std::function<T()>, class Setter = std::function<void(T)>>
class ValueTween final : public Tween {
public:
    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : _setter(std::move(setter)), _getter(std::move(getter)), _end(endValue) {
        SetDuration(duration);
    }

private:
    void Startup() override {
        _start = _getter();
        _change = TweenValues::Prepare(relative ? _end : TweenValues::Change(_start, _end));
    }

    void Apply(std::int64_t loop, float loopTime, bool) override {
        const float base = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
        _setter(TweenValues::Offset(_start, _change, base + Progress(loop, loopTime, Duration())));
    }

    // What every update reads first, next to the tween's own state.
    Setter _setter;
    T _start{};
    TweenValues::PreparedChange<T> _change{};
    Getter _getter;
    T _end;
};

}  // namespace Engine
