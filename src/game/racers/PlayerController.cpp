/*
 * Connects the input service to the runner in two ways: the physics step polls the finger for
 * running, sideways shift and straightening, while the hold event steers. Both read the drag
 * through DragFraction. OnStart adds the handlers and remembers the service, so that OnDestroyed
 * can remove the same three from it.
 */
#include "game/racers/PlayerController.h"

#include <algorithm>

#include "framework/input/InputController.h"
#include "game/racers/PersonController.h"
#include "game/racers/RaceState.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Screen.h"

namespace Tarvex {

void PlayerController::OnStart() {
    if (Lumeno::IInputController* input = Lumeno::InputController::Instance()) {
        input->OnMouseTouchedEvent().Add(this, &PlayerController::OnMouseTouchedHandler);
        input->OnMouseReleasedEvent().Add(this, &PlayerController::OnMouseReleasedHandler);
        input->OnMouseHoldEvent().Add(this, &PlayerController::OnMouseHoldHandler);
        _input = input;
    } else {
        Engine::EngineLog::Error("PlayerController: no InputController, the runner cannot be steered");
    }
    _personController = GetComponent<Tarvex::PersonController>();
    // maxXDelta is a divisor in OnMouseHoldHandler, which returns early on such a value. The
    // sideways shift does not use it and goes on working.
    if (settings.maxXDelta <= 0)
        Engine::EngineLog::Error("PlayerController: maxXDelta must be greater than 0, steering is off");
}

void PlayerController::OnDestroyed() {
    // The input service outlives the scene: a handler left behind would call a dead component.
    if (Lumeno::IInputController* input = _input.Get()) {
        input->OnMouseTouchedEvent().Remove(this, &PlayerController::OnMouseTouchedHandler);
        input->OnMouseReleasedEvent().Remove(this, &PlayerController::OnMouseReleasedHandler);
        input->OnMouseHoldEvent().Remove(this, &PlayerController::OnMouseHoldHandler);
    }
}

void PlayerController::OnPhysicsStep() {
    Tarvex::PersonController* person = PersonController();
    // A fallen runner gets neither motion nor the idle state from here, so the animator's move
    // state stays as it was.
    if (!person || person->IsFallen()) return;
    if (!RaceState::Is(GameState::Gameplay)) {
        person->Idle();
        return;
    }
    if (Engine::GameObject* indicator = settings.indicator.Get(); indicator && !indicator->ActiveInHierarchy())
        indicator->SetActive(true);
    person->MoveForward();
    const Lumeno::IInputController* input = Lumeno::InputController::Instance();
    const Lumeno::MouseData mouseData = input ? input->MouseData() : Lumeno::MouseData::GetDefault(0, 0);
    if (!mouseData.IsTouching()) {
        person->ReturnRotation();
        return;
    }
    person->MoveByX(DragFraction(mouseData));
}

void PlayerController::OnMouseHoldHandler(const Lumeno::IMouseData& mouseData) {
    Tarvex::PersonController* person = PersonController();
    if (!person || settings.maxXDelta <= 0 || !RaceState::Is(GameState::Gameplay)) return;
    // On a screen 1000 wide a drag of 200 is 0.2: with a maxXDelta of 0.25 it steers at 0.8, while
    // the sideways shift takes the bare 0.2.
    person->Rotate(std::clamp(DragFraction(mouseData) / settings.maxXDelta, -1.f, 1.f));
}

void PlayerController::OnMouseTouchedHandler(const Lumeno::IMouseData&) {}
void PlayerController::OnMouseReleasedHandler(const Lumeno::IMouseData&) {}

float PlayerController::DragFraction(const Lumeno::IMouseData& mouseData) {
    return mouseData.SummaryDragDelta().x / static_cast<float>(Engine::Screen::Width());
}

void PlayerController::ResetPlayer() {
    if (Tarvex::PersonController* person = PersonController()) person->ResetPerson();
}

// `_input` is left out here; it refers to a service that outlives the scene.
void PlayerController::VisitRefs(Engine::RefVisitor& v) {
    v(settings.indicator);
    v(_personController);
}

}  // namespace Tarvex
