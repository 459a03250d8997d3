/*
 * Polls the primary pointer each frame and drives one pointer record through its life: reset on
 * press, advanced while held, reset again after release. Raise hands listeners a copy, and its
 * place before or after each change of the record decides what they see.
 */
#include "framework/input/InputController.h"

#include <fmt/format.h>

#include <cstdio>

#include "framework/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualFinger.h"

namespace Lumeno {
namespace {
bool g_traceInput = false;
}  // namespace

IInputController* InputController::Instance() { return SingleInstance<InputController>::Get(); }

void InputController::SetTraceInput(bool trace) { g_traceInput = trace; }
bool InputController::TraceInput() { return g_traceInput; }

void InputController::OnCreated() {
    if (!SingleInstance<InputController>::Claim(*this, this, DuplicateDestroy::Immediately)) return;
    Engine::GameObject::MarkPersistent(GetGameObject());
    Engine::Input::SetMultiTouchEnabled(false);
    Engine::VirtualFinger::Install();  // keys and pads hold and drag the same pointer
    _mouseData = Lumeno::MouseData::GetDefaultFromUpdate();
}

void InputController::OnFrame() {
    // The three tests are independent, so one frame can raise several events, in the order
    // touched, hold, released.
    if (Engine::Input::PointerWentDown()) {
        _mouseData = Lumeno::MouseData::GetDefaultFromUpdate();
        Raise(_onMouseTouchedEvent, "touched");
    }
    if (Engine::Input::PointerHeld()) {
        // Raised before the advance, so a listener can compare the stored position with the live
        // one: with the pointer at x = 100 in one held frame and 110 in the next, the second event
        // has PrevMousePos 100 and Position 110.
        Raise(_onMouseHoldEvent, "hold");
        _mouseData = Lumeno::MouseData(_mouseData, Engine::Input::PointerPosition());
    }
    if (Engine::Input::PointerReleased()) {
        // Must come before the reset, or listeners would get an empty drag.
        Raise(_onMouseReleasedEvent, "released");
        _mouseData = Lumeno::MouseData::GetDefaultFromUpdate();
    }
}

void InputController::Raise(Engine::Event<const IMouseData&>& event, const char* name) {
    // Handlers receive a reference to this local, so one that needs the record after the event
    // must copy it.
    const Lumeno::MouseData snapshot = _mouseData;
    if (g_traceInput) {
        const auto drag = snapshot.SummaryDragDelta();
        const auto delta = snapshot.FrameDragDelta();
        std::fputs(fmt::format("input {} {} touching={} drag={},{} distance={} delta={},{}\n",
                               Engine::Time::FrameCount(), name, snapshot.IsTouching() ? 1 : 0, drag.x, drag.y,
                               snapshot.SummaryDragDistance(), delta.x, delta.y)
                       .c_str(),
                   stdout);
    }
    if (event.HasHandlers()) event.Raise(snapshot);
}

}  // namespace Lumeno
