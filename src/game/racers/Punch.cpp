#include "game/racers/Punch.h"

#include "game/racers/PersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace Tarvex {

void Punch::Activate() {
    _isActive = true;
    _remainTime = settings.activeDuration;
    GetGameObject().SetActive(true);
}

void Punch::OnEnabled() {
    // Looked up whenever the zone comes on: an activation can be its first moment in the scene,
    // and a trigger can be entered before its first frame.
    _parentPersonController = GetGameObject().GetComponentInParent<PersonController>();
}

void Punch::OnFrame() {
    if (!_isActive) return;
    _remainTime -= Engine::Time::DeltaTime();
    _isActive = _remainTime > 0;
    if (!_isActive) GetGameObject().SetActive(false);
}

void Punch::OnTriggerEnter(Engine::Collider& other) {
    if (!_isActive) return;
    PersonController* person = other.GetGameObject().GetComponent<PersonController>();
    if (person && person != _parentPersonController.Get()) person->FallDown();
}

void Punch::VisitRefs(Engine::RefVisitor& v) { v(_parentPersonController); }

}  // namespace Tarvex
