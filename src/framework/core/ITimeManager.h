/*
 * Contract for reading and setting the time scale and the pause state, with an event for each so
 * that listeners need not poll.
 */
#pragma once
#include "platform/core/Event.h"

namespace Lumeno {

class ITimeManager {
public:
    virtual ~ITimeManager() = default;
    virtual float LastTimeScale() const = 0;
    virtual float Timescale() const = 0;
    virtual void SetTimescale(float value) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool paused) = 0;
    virtual Engine::Event<bool>& OnPauseEvent() = 0;
    virtual Engine::Event<float>& OnTimescaleChangedEvent() = 0;
};

}  // namespace Lumeno
