/*
 * Looks the tween up through the manager on every call that acts on it, so a handle whose tween
 * has ended falls through without effect. Plain options are written straight into the record;
 * ending a tween and changing its update mode go through the manager, which keeps slots and lanes
 * in step. Setters return the handle for chaining in either case.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>
#include <utility>

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

namespace Engine {
namespace {
Tween* Lookup(const TweenHandle& handle) { return TweenManager::Instance().Find(handle); }
}  // namespace

bool TweenHandle::IsActive() const { return Lookup(*this) != nullptr; }

bool TweenHandle::IsPlaying() const {
    const Tween* tween = Lookup(*this);
    return tween && tween->IsPlaying();
}

void TweenHandle::Kill(bool complete) {
    if (Tween* tween = Lookup(*this)) TweenManager::Instance().Kill(*tween, complete);
}

void TweenHandle::Complete() { Kill(true); }

void TweenHandle::Pause() {
    // A flag on a child would not stop it, since its sequence moves it with Goto, which does not
    // look at `paused`.
    if (Tween* tween = Lookup(*this); tween && !tween->owner) tween->paused = true;
}

void TweenHandle::Play() {
    if (Tween* tween = Lookup(*this)) tween->paused = false;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tween* tween = Lookup(*this)) tween->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* tween = Lookup(*this)) tween->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (Tween* tween = Lookup(*this)) {
        // A count of 0 becomes 1 and -5 becomes -1, so no 0 is stored here.
        tween->loops = count < 0 ? -1 : std::max(1, count);
        tween->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(UpdateMode mode) {
    if (Tween* tween = Lookup(*this)) TweenManager::Instance().SetUpdateMode(*tween, mode);
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (Tween* tween = Lookup(*this)) tween->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (Tween* tween = Lookup(*this)) tween->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* target) {
    // The id is kept instead of the pointer so that liveness can still be asked after the object
    // is destroyed; null clears the target.
    if (Tween* tween = Lookup(*this)) tween->target = target ? target->Id() : ObjectId{};
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // One callback is held per event: a second call replaces the first, and an empty function
    // removes it.
    if (Tween* tween = Lookup(*this)) tween->EditCallbacks().onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
    if (Tween* tween = Lookup(*this)) tween->EditCallbacks().onStepComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (Tween* tween = Lookup(*this)) tween->EditCallbacks().onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    if (Tween* tween = Lookup(*this)) tween->EditCallbacks().onKill = std::move(callback);
    return *this;
}

}  // namespace Engine
