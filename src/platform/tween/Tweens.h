#pragma once
// Creating tweens. Every function returns a handle to a tween that plays at once: it starts in the
// next tween update of its mode (this frame's, when made before it), capturing its start value from
// the getter there, after its delay; code that sets the value later in the same frame is respected.
// Transform tweens target the transform, so destroying its object kills them silently.
#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenOptions.h"

namespace Engine {

class Object;
class Transform;

namespace Tweens {

/// Tweens whatever `getter` reads and `setter` writes to `endValue` in `duration` seconds.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
/// Vector4 is also the colour type (r, g, b, a).
TweenHandle To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue, float duration);
/// Spherical interpolation, the shortest way.
TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
               float duration);

TweenHandle Move(Transform& transform, Vector3 endValue, float duration);
TweenHandle MoveX(Transform& transform, float endValue, float duration);
TweenHandle MoveY(Transform& transform, float endValue, float duration);
TweenHandle MoveZ(Transform& transform, float endValue, float duration);
TweenHandle LocalMove(Transform& transform, Vector3 endValue, float duration);
TweenHandle LocalMoveX(Transform& transform, float endValue, float duration);
TweenHandle LocalMoveY(Transform& transform, float endValue, float duration);
TweenHandle LocalMoveZ(Transform& transform, float endValue, float duration);
/// Local scale.
TweenHandle Scale(Transform& transform, Vector3 endValue, float duration);
TweenHandle Scale(Transform& transform, float uniformEndValue, float duration);
/// World rotation to Euler angles in degrees (see RotateMode).
TweenHandle Rotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

/// Calls `callback` after `delay` seconds, of real time unless `ignoreTimeScale` is false. It is a
/// tween whose OnComplete is the callback: Kill(true) calls it at once, Kill() drops it.
TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
/// An empty sequence to fill (see SequenceHandle).
SequenceHandle Sequence();

void KillAll(bool complete = false);
/// Kills every tween with this target, those inside sequences included.
void Kill(Object* target, bool complete = false);
/// Live tweens and sequences, not counting the tweens inside sequences.
int ActiveCount();

}  // namespace Tweens
}  // namespace Engine
