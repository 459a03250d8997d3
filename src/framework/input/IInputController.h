#pragma once
#include "framework/input/MouseData.h"
#include "platform/core/Event.h"

namespace Lumeno {

class IInputController {
public:
    virtual ~IInputController() = default;
    /// A snapshot of the current pointer record.
    virtual Lumeno::MouseData MouseData() const = 0;
    /// The pointer went down; carries a fresh record.
    virtual Engine::Event<const IMouseData&>& OnMouseTouchedEvent() = 0;
    /// Every held frame; carries the record as it was before this frame's advance.
    virtual Engine::Event<const IMouseData&>& OnMouseHoldEvent() = 0;
    /// The pointer was released; carries the record as advanced in the last held frame.
    virtual Engine::Event<const IMouseData&>& OnMouseReleasedEvent() = 0;
};

}  // namespace Lumeno
