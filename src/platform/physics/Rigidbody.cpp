/*
 * Passes a body's settings, motion and pose between game code and Bullet. Settings are stored
 * first and reported to PhysicsSystem afterwards. Velocities, forces and sleep go straight to the
 * Bullet body, fetched through Ready, which syncs pending changes first. Pose reads do not sync:
 * they prefer a queued move, then a transform changed by code, then the simulated body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"

namespace Engine {
using PhysicsDetail::PhysicsSystem;

namespace {
/// The body in the world with its current settings applied, or null outside a world.
btRigidBody* Ready(PhysicsDetail::BodyRecord* record) {
    if (!record) return nullptr;
    // A record outside the world is synced too, so a body enabled moments ago can be used before
    // the next step.
    if (!record->inWorld || record->placeDirty || record->shapeDirty || record->settingsDirty)
        PhysicsSystem::Get().Sync();
    // inWorld is read again here because Sync may have changed it; callers must still handle null.
    return record->inWorld ? record->body.get() : nullptr;
}
}  // namespace

void Rigidbody::Changed() { PhysicsSystem::Get().BodyChanged(*this); }

void Rigidbody::SetMass(float mass) {
    // Zero and negative masses end up as kMinMass: SetMass(-3) stores 1e-7.
    _settings.mass = std::max(mass, kMinMass);
    Changed();
}
void Rigidbody::SetDrag(float drag) {
    _settings.drag = drag;
    Changed();
}
void Rigidbody::SetAngularDrag(float drag) {
    _settings.angularDrag = drag;
    Changed();
}
void Rigidbody::SetUseGravity(bool use) {
    _settings.useGravity = use;
    Changed();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    _settings.isKinematic = kinematic;
    Changed();
}
void Rigidbody::SetDetectCollisions(bool detect) {
    _settings.detectCollisions = detect;
    Changed();
}
void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
    _settings.interpolation = interpolation;
    if (_record) PhysicsSystem::KeepSettings(*_record);  // nothing else to redo
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _settings.constraints = constraints;
    Changed();
}

Vector3 Rigidbody::Velocity() const {
    btRigidBody* body = Ready(_record);
    return body ? PhysicsDetail::FromBullet(body->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    btRigidBody* body = Ready(_record);
    if (!body || _record->kinematic) return;
    // Bullet's setter does not apply the linear factor, so it is multiplied in here: (3, 2, 0)
    // with factor (1, 0, 1) becomes (3, 0, 0).
    body->setLinearVelocity(PhysicsDetail::ToBullet(velocity) * body->getLinearFactor());
    // Setting a velocity does not wake a sleeping body, which would then not move.
    body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    btRigidBody* body = Ready(_record);
    return body ? PhysicsDetail::FromBullet(body->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    btRigidBody* body = Ready(_record);
    if (!body || _record->kinematic) return;
    body->setAngularVelocity(PhysicsDetail::ToBullet(velocity) * body->getAngularFactor());
    body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = Ready(_record);
    if (!body || _record->kinematic) return;
    const btVector3 f = PhysicsDetail::ToBullet(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Bullet divides the force by the mass again: mass 2 and acceleration 3 give a force of 6.
        // The floor is repeated because a mass given to the constructor does not pass through
        // SetMass.
        case ForceMode::Acceleration: body->applyCentralForce(f * std::max(_settings.mass, kMinMass)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Unlike the applyCentral calls, this one bypasses Bullet's own use of the linear
            // factor, so the factor is applied by hand.
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

Vector3 Rigidbody::Position() const {
    // A queued move wins, so a read after MovePosition returns the new position before any step
    // has run.
    if (_record && _record->movePosition) return *_record->movePosition;
    btRigidBody* body = _record && _record->inWorld && !_record->placeDirty ? _record->body.get() : nullptr;
    if (!body) return GetTransform().Position();
    // Code may have moved the object since the last sync; that position is where the body will be
    // (a dynamic body only turned by code keeps its own).
    const Vector3 p = GetTransform().Position();
    // The change flag is also set by a turn alone, so a dynamic body's position is compared with
    // the one last drawn. Reading _record is fine here, as a non-null body implies a record.
    if (GetTransform().HasChanged() && (_record->kinematic || glm::any(glm::notEqual(p, _record->drawn.position))))
        return p;
    return PhysicsDetail::FromBullet(_record->kinematic ? _record->motion.target.getOrigin()
                                                        : body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::Rotation() const {
    if (_record && _record->moveRotation) return *_record->moveRotation;
    btRigidBody* body = _record && _record->inWorld && !_record->placeDirty ? _record->body.get() : nullptr;
    // Here any change to the transform makes its rotation win, even a mere shift of position.
    if (!body || GetTransform().HasChanged()) return GetTransform().Rotation();
    return PhysicsDetail::FromBullet(_record->kinematic ? _record->motion.target : body->getWorldTransform()).rotation;
}

void Rigidbody::MovePosition(Vector3 position) {
    if (_record) {
        _record->movePosition = position;
        // Without a record there is no step to wait for, so the other branch moves the transform
        // at once.
        PhysicsSystem::Get().BodyMoved(*_record);
    } else GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (_record) {
        _record->moveRotation = glm::normalize(rotation);
        PhysicsSystem::Get().BodyMoved(*_record);
    } else GetTransform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Ready(_record);
    // Kinematic bodies and bodies outside a world report false.
    return body && !_record->kinematic && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Ready(_record)) body->activate(true);
}

void Rigidbody::OnEnabled() { PhysicsSystem::Get().AddBody(*this); }
void Rigidbody::OnDisabled() { PhysicsSystem::Get().RemoveBody(*this); }

}  // namespace Engine
