#pragma once
#include "platform/core/Event.h"

namespace Lumeno {

class IUILoggerController {
public:
    virtual ~IUILoggerController() = default;
    /// Whether the console listens to the engine's log; false at start.
    virtual bool IsSubscribed() const = 0;
    virtual void SetIsSubscribed(bool value) = 0;
    /// Raised with the new value whenever IsSubscribed changes.
    virtual Engine::Event<bool>& OnSubscribedEvent() = 0;
};

}  // namespace Lumeno
