#include "framework/core/TimeManager.h"

#include "platform/core/Time.h"

namespace Lumeno {
namespace {
Engine::Ref<TimeManager>& InstanceRef() {
    static Engine::Ref<TimeManager> instance;
    return instance;
}
}  // namespace

ITimeManager* TimeManager::Instance() { return InstanceRef().Get(); }

void TimeManager::OnCreated() {
    auto& instance = InstanceRef();
    if (instance && instance.Get() != this) {
        Engine::GameObject::DestroyImmediate(&GetGameObject());
        return;
    }
    instance = this;
    Engine::GameObject::MarkPersistent(GetGameObject());
    _lastTimeScale = Engine::Time::TimeScale();
    _isPaused = _lastTimeScale == 0;
}

float TimeManager::Timescale() const { return Engine::Time::TimeScale(); }

void TimeManager::SetTimescale(float value) {
    if (!_isPaused) Engine::Time::SetTimeScale(value);
    _lastTimeScale = value;
    if (_onTimescaleChanged.HasHandlers()) _onTimescaleChanged.Raise(value);
}

void TimeManager::SetIsPaused(bool paused) {
    _isPaused = paused;
    Engine::Time::SetTimeScale(paused ? 0.f : _lastTimeScale);
    if (_onPause.HasHandlers()) _onPause.Raise(paused);
}

}  // namespace Lumeno
