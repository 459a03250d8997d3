// Joints: a hinge or cone-twist constraint between the body on the joint's object and its connected
// body (or the world). The body records are kept from the last lookup, which runs again only when
// bodies come or go or the joint changes; a constraint is rebuilt when its bodies are placed anew.
#include "platform/physics/PhysicsSystem.h"

#include <memory>
#include <utility>

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PoseMath.h"
#include "platform/physics/Rigidbody.h"

namespace Engine::PhysicsDetail {
namespace {
// Builds a right-handed frame with x along the given axis, taking from yHint just the part
// perpendicular to x: x (1,0,0) with hint (1,1,0) gives y (0,1,0).
Quaternion FrameRotation(Vector3 x, Vector3 yHint) {
    x = glm::length(x) > kPoseEpsilon ? glm::normalize(x) : Vector3(1, 0, 0);
    Vector3 y = yHint - x * glm::dot(yHint, x);
    // A hint parallel to x leaves nothing to normalise, so y comes from a world axis well away
    // from x: x (0,1,0) gives y (0,0,1).
    if (glm::length(y) < 1e-4f) y = glm::cross(std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), x);
    y = glm::normalize(y);
    return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}
}  // namespace

void PhysicsSystem::UnplaceJoint(JointRecord& j) {
    if (!j.inWorld) return;
    _fullSync = true;
    // The record still owns the constraint, so it can be added again; the world holds a bare
    // pointer, hence removal comes before any reset.
    _world->world.removeConstraint(j.constraint.get());
    j.inWorld = false;
}

void PhysicsSystem::DropJointsOf(BodyRecord& b) {
    for (auto& j : _joints)
        if (j->a == &b || j->b == &b) {
            UnplaceJoint(*j);
            j->constraint.reset();
            // Clearing both ends makes the next SyncJoint look the bodies up again. The
            // connectedFrame stays, so the joint is rebuilt at its old attachment.
            j->a = j->b = nullptr;
        }
}

void PhysicsSystem::SyncJoint(JointRecord& j, bool attach) {
    if (j.inWorld && !j.dirty && !attach) return;
    Joint& joint = *j.component;
    BodyRecord* a = j.a;
    if (attach || j.dirty || !a) {
        a = nullptr;
        for (Rigidbody* rb : joint.GetGameObject().GetComponents<Rigidbody>())
            if (BodyRecord* r = PhysicsSystem::Record(*rb)) a = a ? a : r;
    }
    Rigidbody* connected = joint.ConnectedBody();
    BodyRecord* b = connected ? PhysicsSystem::Record(*connected) : nullptr;
    if (a != j.a || b != j.b) {
        UnplaceJoint(j);
        j.constraint.reset();
        // A null j.a means a first sync or a dropped body, and the stored frame survives that; a
        // switch from one body to another captures a new one.
        if (j.a && a != j.a) j.connectedFrame.reset();
        j.a = a;
        j.b = b;
    }
    if (!a) {
        if (!j.warnedNoBody)
            EngineLog::Warning("joint on '" + joint.GetGameObject().Name() + "' has no rigid body to hold");
        j.warnedNoBody = true;
        return;
    }
    if ((connected && !b) || a == b) return;
    // A parked body that holds a dynamic one comes into the world to hold it.
    for (auto [parked, other] : {std::pair{a, b}, std::pair{b, a}})
        if (parked && parked->parked && other && other->inWorld && !other->kinematic) {
            parked->holdsDynamic = true;
            PlaceBody(*parked);
        }
    // Returning before dirty is cleared keeps the rebuild due until both bodies are in the world.
    if (!a->inWorld || (b && !b->inWorld)) return;
    if (j.dirty) {
        UnplaceJoint(j);
        j.constraint.reset();
        j.dirty = false;
    }
    if (!j.constraint) {
        const JointSettings& js = joint.GetJointSettings();
        const JointLimits limits = joint.Limits();
        const Pose poseA = FromBullet(a->body->getWorldTransform());
        // Bullet's body pose carries no scale, so it goes into the anchor: (0,1,0) at scale 2
        // becomes (0,2,0).
        const Vector3 anchor = js.anchor * joint.GetTransform().LossyScale();
        Pose frameA;
        if (limits.kind == JointLimits::Kind::Hinge) {
            // Bullet hinges turn about the frame's z axis.
            const Quaternion r = FrameRotation(js.axis, Vector3(0, 1, 0));
            // Turning -90 degrees about y takes z to -x, so the hinge's z runs opposite to the
            // joint axis, which sets the sign of its angles.
            frameA = {anchor, r * glm::angleAxis(glm::radians(-90.f), Vector3(0, 1, 0))};
        } else {
            frameA = {anchor, FrameRotation(js.axis, limits.swingAxis)};
        }
        const Pose world = poseA * frameA;
        // Captured once, so a rebuild keeps the original alignment even if the bodies have
        // drifted. Unrotated, with a at height 5, anchor 1 and b at height 2, it holds height 4;
        // without b it holds the world height 6.
        if (!j.connectedFrame)
            j.connectedFrame = b ? FromBullet(b->body->getWorldTransform()).Inverse() * world : world;
        // Bullet's shared fixed body stands in for the world.
        btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
        if (limits.kind == JointLimits::Kind::Hinge) {
            auto hinge =
                std::make_unique<btHingeConstraint>(*a->body, rbB, ToBullet(frameA), ToBullet(*j.connectedFrame));
            if (limits.useLimits) hinge->setLimit(glm::radians(limits.min), glm::radians(limits.max));
            j.constraint = std::move(hinge);
        } else {
            auto cone =
                std::make_unique<btConeTwistConstraint>(*a->body, rbB, ToBullet(frameA), ToBullet(*j.connectedFrame));
            cone->setLimit(glm::radians(limits.swing1), glm::radians(limits.swing2), glm::radians(limits.twist));
            j.constraint = std::move(cone);
        }
    }
    if (!j.inWorld) {
        // Bullet's flag disables collision between the linked bodies, hence the negation.
        _world->world.addConstraint(j.constraint.get(), !joint.GetJointSettings().enableCollision);
        j.inWorld = true;
    }
}

}  // namespace Engine::PhysicsDetail
