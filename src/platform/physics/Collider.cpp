#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"

namespace Engine {
using PhysicsDetail::PhysicsSystem;

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    PhysicsSystem::Get().ColliderModeChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!_record) return nullptr;
    PhysicsSystem::Get().Sync();
    return _record && _record->attached ? _record->attached->component : nullptr;
}

void Collider::OnEnabled() { PhysicsSystem::Get().AddCollider(*this); }
// A collider switched off on its own leaves its object listening; one whose object goes inactive or
// away does not tell that object.
void Collider::OnDisabled() { PhysicsSystem::Get().RemoveCollider(*this, !Enabled()); }
void Collider::ShapeChanged() { PhysicsSystem::Get().ColliderShapeChanged(*this); }

}  // namespace Engine
