/*
 * Passes enabling, disabling and a new connected body straight to PhysicsSystem, while changed
 * limits only mark the joint's record dirty.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsSystem.h"

namespace Engine {
using PhysicsDetail::PhysicsSystem;

void Joint::SetConnectedBody(Rigidbody* body) {
    _joint.connectedBody = body;
    PhysicsSystem::Get().JointChanged(*this);
}

void Joint::OnEnabled() { PhysicsSystem::Get().AddJoint(*this); }
void Joint::OnDisabled() { PhysicsSystem::Get().RemoveJoint(*this); }

void Joint::LimitsChanged() {
    // Without a record there is nothing to mark.
    if (_record) _record->dirty = true;
}

}  // namespace Engine
