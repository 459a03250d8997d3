#pragma once
// A clickable element: raises Clicked when the dispatcher reports a click on its object (which
// needs a raycast-target image or text to be hit). The scene binds what a click does.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Engine {

class UIButton final : public Component {
    ENGINE_COMPONENT(UIButton)
public:
    /// A copy of the button starts without listeners: they belong to the scene that bound them.
    Event<>& Clicked() { return _clicked; }
    void OnClick(const PointerEventData&) override { _clicked.Raise(); }

private:
    Event<> _clicked;
};

}  // namespace Engine
