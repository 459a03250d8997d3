#pragma once
// The time service: a pause flag over the engine's time scale; un-pausing restores the last scale
// chosen through Timescale.
#include "framework/core/ITimeManager.h"
#include "platform/core/Component.h"

namespace Lumeno {

class TimeManager final : public Engine::Component, public ITimeManager {
    ENGINE_COMPONENT(TimeManager)
public:
    /// The live time service, or null.
    static ITimeManager* Instance();

    float LastTimeScale() const override { return _lastTimeScale; }
    float Timescale() const override;
    void SetTimescale(float value) override;
    bool IsPaused() const override { return _isPaused; }
    void SetIsPaused(bool paused) override;
    Engine::Event<bool>& OnPauseEvent() override { return _onPause; }
    Engine::Event<float>& OnTimescaleChangedEvent() override { return _onTimescaleChanged; }

    void OnCreated() override;

private:
    bool _isPaused = false;
    float _lastTimeScale = 1;
    Engine::Event<bool> _onPause;
    Engine::Event<float> _onTimescaleChanged;
};

}  // namespace Lumeno
