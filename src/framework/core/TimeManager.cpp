/*
 * Lays a pause flag over the engine's global time scale. _lastTimeScale links the two setters:
 * SetTimescale records into it, and SetIsPaused restores from it.
 */
#include "framework/core/TimeManager.h"

#include "framework/core/SingleInstance.h"
#include "platform/core/Time.h"

namespace Lumeno {

ITimeManager* TimeManager::Instance() { return SingleInstance<TimeManager>::Get(); }

void TimeManager::OnCreated() {
    if (!SingleInstance<TimeManager>::Claim(*this, this, DuplicateDestroy::Immediately)) return;
    Engine::GameObject::MarkPersistent(GetGameObject());
    _lastTimeScale = Engine::Time::TimeScale();
    _isPaused = _lastTimeScale == 0;
}

float TimeManager::Timescale() const { return Engine::Time::TimeScale(); }

void TimeManager::SetTimescale(float value) {
    if (!_isPaused) Engine::Time::SetTimeScale(value);
    // Recorded even while paused: SetTimescale(2) then leaves the engine at 0, raises the event
    // with 2, and SetIsPaused(false) applies the 2.
    _lastTimeScale = value;
    if (_onTimescaleChanged.HasHandlers()) _onTimescaleChanged.Raise(value);
}

void TimeManager::SetIsPaused(bool paused) {
    _isPaused = paused;
    Engine::Time::SetTimeScale(paused ? 0.f : _lastTimeScale);
    if (_onPause.HasHandlers()) _onPause.Raise(paused);
}

}  // namespace Lumeno
