#pragma once
// The pointer service: once per frame it turns the engine's primary pointer into the touched, hold
// and released events, each carrying a copy of the pointer record. A single persistent instance;
// a second one destroys its object at once.
#include "framework/input/IInputController.h"
#include "platform/core/Component.h"

namespace Lumeno {

class InputController final : public Engine::Component, public IInputController {
    ENGINE_COMPONENT(InputController)
public:
    /// The live service, or null.
    static IInputController* Instance();

    /// Prints one line per pointer event to stdout:
    /// `input <frame> <touched|hold|released> touching=<0|1> drag=<x>,<y> distance=<d> delta=<x>,<y>`.
    static void SetTraceInput(bool trace);
    static bool TraceInput();

    Lumeno::MouseData MouseData() const override { return _mouseData; }
    Engine::Event<const IMouseData&>& OnMouseTouchedEvent() override { return _onMouseTouchedEvent; }
    Engine::Event<const IMouseData&>& OnMouseHoldEvent() override { return _onMouseHoldEvent; }
    Engine::Event<const IMouseData&>& OnMouseReleasedEvent() override { return _onMouseReleasedEvent; }

    void OnCreated() override;
    void OnFrame() override;

private:
    /// Raises `event` (when it has handlers) with a copy of the current record.
    void Raise(Engine::Event<const IMouseData&>& event, const char* name);

    Lumeno::MouseData _mouseData = Lumeno::MouseData::GetDefault(0, 0);
    Engine::Event<const IMouseData&> _onMouseTouchedEvent;
    Engine::Event<const IMouseData&> _onMouseHoldEvent;
    Engine::Event<const IMouseData&> _onMouseReleasedEvent;
};

}  // namespace Lumeno
