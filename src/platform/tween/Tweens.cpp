/*
 * Builds tweens from a getter, a setter, an end value and a duration, and registers them with the
 * tween manager. The public functions are thin: they pick an axis, a space or a rotation mode and
 * pass through a few private helpers to Make, which creates the record and returns its handle.
 * Nothing is read from a transform here; the getters run when the tween starts. The transform
 * helpers capture a raw pointer and set the same transform as target, so both must go together.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

namespace Engine::Tweens {
namespace {
// The callables keep their own types, so a lambda is stored in the record without a std::function
// around it. T is named by callers that pass lambdas and deduced from the end value otherwise. A
// negative duration becomes 0.
template <class T, class Getter, class Setter>
TweenHandle Make(Getter getter, Setter setter, T endValue, float duration) {
    return TweenManager::Instance().Add(std::make_unique<ValueTween<T, Getter, Setter>>(
        std::move(getter), std::move(setter), endValue, std::max(0.f, duration)));
}

Vector3 PositionOf(const Transform& t, bool local) { return local ? t.LocalPosition() : t.Position(); }
void SetPositionOf(Transform& t, bool local, Vector3 p) { local ? t.SetLocalPosition(p) : t.SetPosition(p); }

TweenHandle MoveWith(Transform& transform, Vector3 endValue, float duration, bool local) {
    Transform* t = &transform;
    // The lambdas hold a bare pointer, so SetTarget is what ties the tween's life to the
    // transform. Without it the setter could run on a destroyed transform.
    return Make<Vector3>([t, local] { return PositionOf(*t, local); },
                         [t, local](Vector3 p) { SetPositionOf(*t, local, p); }, endValue, duration)
        .SetTarget(t);
}

// One axis; the other two are read when the value is written, so other tweens may move them.
TweenHandle MoveAxis(Transform& transform, int axis, float endValue, float duration, bool local) {
    Transform* t = &transform;
    return Make<float>([t, axis, local] { return PositionOf(*t, local)[axis]; },
                       [t, axis, local](float v) {
                           // Reading the whole position again on every write lets an x tween and a
                           // y tween run on one transform together. Had the other axes been kept
                           // from the start, each tween would undo the other's work.
                           Vector3 p = PositionOf(*t, local);
                           p[axis] = v;
                           SetPositionOf(*t, local, p);
                       },
                       endValue, duration)
        .SetTarget(t);
}

// Math::Euler, bit for bit; a turn about one axis alone (a spinning obstacle's) skips the products
// of the turns at rest.
Quaternion EulerTurn(Vector3 degrees) {
    // Minus zero does not count as at rest, since its sign can carry into the products and change
    // the bits of the result.
    const auto atRest = [](float angle) { return angle == 0.f && !std::signbit(angle); };
    // Looks for an axis whose two neighbours are at rest. For (0, 90, 0), axis 0 fails because y
    // is 90, then axis 1 finds z and x at rest and gives EulerAbout(1, 90). All zeros already
    // match at axis 0.
    for (int axis = 0; axis < 3; ++axis)
        if (atRest(degrees[(axis + 1) % 3]) && atRest(degrees[(axis + 2) % 3]))
            return Math::EulerAbout(axis, degrees[axis]);
    return Math::Euler(degrees);
}

TweenHandle RotateWith(Transform& transform, Vector3 euler, float duration, RotateMode mode, bool local) {
    Transform* t = &transform;
    auto get = [t, local] { return local ? t->LocalRotation() : t->Rotation(); };
    auto set = [t, local](Quaternion q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); };
    TweenHandle handle;
    switch (mode) {
        // The end angles become a single quaternion, so whole turns are lost: from no rotation,
        // 720 about y does not move and 270 turns 90 the other way.
        case RotateMode::Fast: handle = Make<Quaternion>(get, set, Math::Euler(euler), duration); break;
        case RotateMode::FastBeyond360:
            // The start is converted to angles and the end is used as given, so a y going from 0
            // to 720 passes 360 at half progress and both turns are seen.
            handle = Make<Vector3>([get] { return Math::ToEuler(get()); },
                                   [set](Vector3 angles) { set(EulerTurn(angles)); }, euler, duration);
            break;
        case RotateMode::WorldAxisAdd: {
            // The added angles run from 0 to `euler` on top of the rotation found at the start.
            auto start = std::make_shared<Quaternion>(1, 0, 0, 0);
            // The getter and the setter are separate objects, so they share the start rotation
            // through the shared pointer; its identity value is replaced when the getter runs. As
            // the getter reports zero, the change equals `euler` whether or not the tween is
            // relative. The added turn stands on the left of the product, which applies it about
            // the fixed axes of the space being written, not the object's own.
            handle = Make<Vector3>(
                [get, start] {
                    *start = get();
                    return Vector3(0);
                },
                [set, start](Vector3 added) { set(EulerTurn(added) * *start); }, euler, duration);
            break;
        }
    }
    return handle.SetTarget(t);
}
}  // namespace

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    // These overloads store the std::function objects themselves, and set no target, so whatever
    // the callables refer to must outlive the tween unless the caller sets one or kills it.
    return Make(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
               float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Move(Transform& transform, Vector3 endValue, float duration) {
    return MoveWith(transform, endValue, duration, false);
}
TweenHandle MoveX(Transform& transform, float endValue, float duration) {
    return MoveAxis(transform, 0, endValue, duration, false);
}
TweenHandle MoveY(Transform& transform, float endValue, float duration) {
    return MoveAxis(transform, 1, endValue, duration, false);
}
TweenHandle MoveZ(Transform& transform, float endValue, float duration) {
    return MoveAxis(transform, 2, endValue, duration, false);
}
TweenHandle LocalMove(Transform& transform, Vector3 endValue, float duration) {
    return MoveWith(transform, endValue, duration, true);
}
TweenHandle LocalMoveX(Transform& transform, float endValue, float duration) {
    return MoveAxis(transform, 0, endValue, duration, true);
}
TweenHandle LocalMoveY(Transform& transform, float endValue, float duration) {
    return MoveAxis(transform, 1, endValue, duration, true);
}
TweenHandle LocalMoveZ(Transform& transform, float endValue, float duration) {
    return MoveAxis(transform, 2, endValue, duration, true);
}

TweenHandle Scale(Transform& transform, Vector3 endValue, float duration) {
    Transform* t = &transform;
    return Make<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, endValue, duration)
        .SetTarget(t);
}
TweenHandle Scale(Transform& transform, float uniformEndValue, float duration) {
    return Scale(transform, Vector3(uniformEndValue), duration);
}

TweenHandle Rotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return RotateWith(transform, eulerDegrees, duration, mode, false);
}
TweenHandle LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return RotateWith(transform, eulerDegrees, duration, mode, true);
}

TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    SequenceHandle call = Sequence();
    // The interval is the sequence's only content and gives it its length, so its completion marks
    // the end of the delay.
    call.AppendInterval(delay);
    return call.SetIgnoreTimeScale(ignoreTimeScale).OnComplete(std::move(callback));
}

// The class needs its full name here, because inside this namespace plain Sequence means this
// function.
SequenceHandle Sequence() { return SequenceHandle(TweenManager::Instance().Add(std::make_unique<Engine::Sequence>())); }

void KillAll(bool complete) { TweenManager::Instance().KillAll(complete); }

void Kill(Object* target, bool complete) {
    // A null target kills nothing. Tweens are matched by the object's id, not its address.
    if (target) TweenManager::Instance().KillTarget(target->Id(), complete);
}

int ActiveCount() { return TweenManager::Instance().ActiveCount(); }

}  // namespace Engine::Tweens
