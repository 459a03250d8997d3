// Rigid bodies: placing them in the world with their shape, mode and filter; following code moves
// of their transforms; writing the simulated pose back after each step, and blending it for frames
// between steps. The record's `drawn` pose is what the world last left in the transform: a dynamic
// body whose transform differs only in rotation was turned by code, not moved, and keeps its blend.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PoseMath.h"
#include "platform/physics/Rigidbody.h"

namespace Engine::PhysicsDetail {
namespace {
// A kinematic body whose transform jumps further than this in one step is teleported instead of
// swept, so a reset of its position does not fling what stands next to it.
constexpr float kTeleportDistance = 2.f;

/// Whether a joint holds the body to one meant to be simulated. The settings are read, not the
/// state placed last: a ragdoll switched either way has all its limbs switched in the same sync.
bool HoldsDynamic(const BodyRecord& b, const std::vector<std::unique_ptr<JointRecord>>& joints) {
    for (const auto& j : joints) {
        const BodyRecord* other = j->a == &b ? j->b : j->b == &b ? j->a : nullptr;
        if (other && !other->settingKinematic) return true;
    }
    return false;
}

/// Bit for bit (a zero's sign included): only then does writing one pose where the other was
/// written leave the transform as it is.
bool BitEqual(const Pose& a, const Pose& b) {
    static_assert(sizeof(Pose) == 7 * sizeof(float), "a pose is seven floats, without padding");
    return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

int DepthOf(const GameObject& g) {
    int depth = 0;
    for (const GameObject* p = g.ParentObject(); p; p = p->ParentObject()) ++depth;
    return depth;
}
}  // namespace

void PhysicsSystem::UnplaceBody(BodyRecord& b) {
    _blendDirty = true;  // it may leave the world, or come back in another mode (PlaceBody)
    if (b.parked) {
        b.parked = false;
        b.placeDirty = true;
        Follow(b, true);
        for (ColliderRecord* c : b.solids) Follow(*c, true);
    }
    if (!b.inWorld) return;
    _fullSync = true;
    for (auto& j : _joints)
        if (j->a == &b || j->b == &b) UnplaceJoint(*j);
    _world->world.removeRigidBody(b.body.get());
    std::erase_if(_simulated, [&](const SimulatedEntry& e) { return e.body == &b; });
    b.inWorld = false;
    b.placeDirty = true;
}

void PhysicsSystem::RebuildCompound(BodyRecord& b) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    const Pose inverse = PoseOf(*b.transform).Inverse();
    for (ColliderRecord* c : b.solids) {
        c->relative = inverse * ColliderPose(*c->transform, c->built);
        compound->addChildShape(ToBullet(c->relative), c->shape.shape.get());
    }
    b.compound = std::move(compound);
    // A lone convex collider on the body's own object, centred on it, needs no compound around it:
    // Bullet then collides the shape itself, without a compound's child bookkeeping.
    const ColliderRecord* lone = b.solids.size() == 1 ? b.solids.front() : nullptr;
    const bool direct =
        lone && lone->transform == b.transform && lone->shape.shape->isConvex() && Near(lone->relative, Pose{});
    b.shape = direct ? lone->shape.shape.get() : b.compound.get();
    if (b.body) b.body->setCollisionShape(b.shape);
    b.shapeDirty = false;
}

void PhysicsSystem::ApplySettings(BodyRecord& b) {
    const Rigidbody::Settings& s = b.component->GetSettings();
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        // A zero mass makes Bullet call the body static; it is kinematic, and must stay in the
        // world's list of moving bodies.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        const float mass = std::max(s.mass, Rigidbody::kMinMass);
        btVector3 inertia(0, 0, 0);
        if (b.solids.empty()) inertia = btVector3(mass, mass, mass) * 0.4f;
        else b.shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    const float linear = s.drag / (1 + s.drag), angular = s.angularDrag / (1 + s.angularDrag);
    body.setDamping(std::max(linear, 0.f), std::max(angular, 0.f));
    SetSleepingThresholds(body, b.solids.empty() ? nullptr : b.shape);
    using C = RigidbodyConstraints;
    auto factor = [&](C x, C y, C z) {
        return btVector3(HasConstraint(s.constraints, x) ? 0 : 1, HasConstraint(s.constraints, y) ? 0 : 1,
                         HasConstraint(s.constraints, z) ? 0 : 1);
    };
    body.setLinearFactor(factor(C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body.setAngularFactor(factor(C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    if (s.useGravity) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(s.useGravity && !b.kinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
    if (!b.kinematic) body.activate(true);
    b.settingsDirty = false;
}

void PhysicsSystem::PlaceBody(BodyRecord& b) {
    UnplaceBody(b);
    // Its colliders were left where they were too: the compound takes their places now.
    if (b.body && CatchUp(b) && !b.shapeDirty)
        for (ColliderRecord* c : b.solids) MoveInCompound(*c, b);
    const Rigidbody::Settings& s = b.component->GetSettings();
    GameObject& g = b.component->GetGameObject();
    if (b.shapeDirty || !b.body) RebuildCompound(b);
    const bool created = !b.body;
    if (created) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
        const btTransform pose = ToBullet(PoseOf(g.GetTransform()));
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.motion.target = pose;
        b.current = b.previous = b.drawn = PoseOf(g.GetTransform());
        b.holdsCurrent = false;
    }
    btRigidBody& body = *b.body;
    const bool wasKinematic = b.kinematic;
    b.kinematic = s.isKinematic;
    b.detect = s.detectCollisions;
    b.layer = g.Layer();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Installing a motion state copies its target into the body: the target comes first.
        b.motion.target = body.getWorldTransform();
        body.setMotionState(&b.motion);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMotionState(nullptr);
        if (wasKinematic && !created) {
            // A kinematic body's velocity is its motion, not a state to carry into the simulation.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // A switch of mode keeps the pose: nothing blends from where the body was in its other mode.
    if (wasKinematic != b.kinematic && !created) {
        b.previous = b.current = FromBullet(body.getWorldTransform());
        b.holdsCurrent = false;
    }
    body.setCollisionFlags(flags);
    ApplySettings(b);  // before adding: the world sorts bodies by their mass
    b.placeDirty = false;
    // The filter of the body's triggers depends on the body's state.
    for (auto& c : _colliders)
        if (c->attached == &b && c->own) UnplaceCollider(*c);
    // A kinematic body that detects nothing (a limb following the animation) or has no solid to
    // touch with (its triggers have objects of their own) gives Bullet nothing to do.
    // Brought in to hold a dynamic body, it stays only while it holds one (a ragdoll switched off
    // parks its limbs again).
    if (b.holdsDynamic) b.holdsDynamic = HoldsDynamic(b, _joints);
    if (b.kinematic && (!b.detect || b.solids.empty()) && !b.holdsDynamic) {
        // Nothing reads a parked body's Bullet pose or shape: it stops following its transform
        // (an animated limb then costs the sync nothing) and catches up when it is placed.
        b.parked = true;
        b.poseBehind = true;
        Follow(b, false);
        for (ColliderRecord* c : b.solids) {
            c->moveBehind = true;
            Follow(*c, false);
        }
        return;
    }
    // From its pose now, not swept from wherever it was when it left.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    _fullSync = true;  // its joints come in with it
    const int group = b.detect ? static_cast<int>(Layers::MaskOf(b.layer)) : 0;
    const int mask = b.detect ? static_cast<int>(Layers::CollisionMask(b.layer)) : 0;
    _world->world.addRigidBody(&body, group, mask);
    _simulated.push_back({&b, &body});
    b.inWorld = true;
}

void PhysicsSystem::FollowTransform(BodyRecord& b) {
    CatchUp(b);
    btRigidBody& body = *b.body;
    Transform& t = *b.transform;
    // Written with the very pose physics left there (a parent set to where it was): not moved.
    if (t.HasChanged() && (b.kinematic || PoseOf(t) != b.drawn)) {
        b.holdsCurrent = false;
        const Pose pose = PoseOf(t);
        const btTransform target = ToBullet(pose);
        if (b.kinematic) {
            // The body stands at its target for queries at once; the step still sweeps it there
            // from where it was (its interpolation pose), unless it jumped too far.
            body.setWorldTransform(target);
            if ((target.getOrigin() - b.motion.target.getOrigin()).length() > kTeleportDistance)
                body.setInterpolationWorldTransform(target);
            b.motion.target = target;
            b.previous = b.current = b.drawn = pose;
        } else if (Near({pose.position, b.drawn.rotation}, b.drawn)) {
            // Only turned by code (the position is the one physics left there): the body turns
            // where it is, and its blend goes on.
            btTransform turned = body.getWorldTransform();
            turned.setRotation(target.getRotation());
            body.setWorldTransform(turned);
            body.setInterpolationWorldTransform(turned);
            body.activate(true);
            b.previous.rotation = b.current.rotation = b.drawn.rotation = pose.rotation;
        } else {
            if (!Near(pose, FromBullet(body.getWorldTransform()))) {
                body.setWorldTransform(target);
                body.setInterpolationWorldTransform(target);
                body.activate(true);
            }
            b.previous = b.current = b.drawn = pose;
        }
        // Queries see the new pose at once; a body that detects nothing is seen by none of them.
        if (b.inWorld && b.detect) _world->world.updateSingleAabb(&body);
    }
    if (b.movePosition || b.moveRotation) {
        btTransform target = b.kinematic ? b.motion.target : body.getWorldTransform();
        if (b.movePosition) target.setOrigin(ToBullet(*b.movePosition));
        if (b.moveRotation) target.setRotation(ToBullet(Pose{Vector3(0), *b.moveRotation}).getRotation());
        if (b.kinematic) {
            b.motion.target = target;
            if (b.parked) body.setWorldTransform(target);  // no step moves it there
            if (!std::exchange(b.driven, true)) _driven.push_back(&b);
        } else {
            body.setWorldTransform(target);
            body.setInterpolationWorldTransform(target);
            body.activate(true);
        }
        b.movePosition.reset();
        b.moveRotation.reset();
    }
}

void PhysicsSystem::SyncBody(BodyRecord& b) {
    if (b.settingKinematic != b.kinematic || b.settingDetect != b.detect) b.placeDirty = true;
    // Its object's layer is read only when some object's layer changed since it last looked.
    if (const std::uint64_t layers = GameObject::LayerVersion(); layers != b.layerSeen) {
        b.layerSeen = layers;
        if (b.component->GetGameObject().Layer() != b.layer) b.placeDirty = true;
    }
    if (b.parked && !b.shapeDirty && !b.placeDirty && !b.movePosition && !b.moveRotation) return;
    if (b.shapeDirty || b.placeDirty || (!b.inWorld && !b.parked)) PlaceBody(b);
    else if (b.settingsDirty) ApplySettings(b);
    FollowTransform(b);
}

bool PhysicsSystem::CatchUp(BodyRecord& b) {
    if (!b.poseBehind) return false;
    b.poseBehind = b.parked;  // still parked (a MovePosition): it falls behind again
    const Pose pose = PoseOf(*b.transform);
    const btTransform target = ToBullet(pose);
    b.body->setWorldTransform(target);
    b.body->setInterpolationWorldTransform(target);
    b.motion.target = target;
    b.previous = b.current = b.drawn = pose;
    b.holdsCurrent = false;
    return true;
}

const std::vector<BodyRecord*>& PhysicsSystem::DepthOrder() {
    if (_depthOrderDirty || _depthOrderVersion != Transform::HierarchyVersion()) {
        _depthOrderDirty = false;
        _depthOrderVersion = Transform::HierarchyVersion();
        _depthOrder.clear();
        for (auto& b : _bodies) {
            b->depth = DepthOf(b->component->GetGameObject());
            _depthOrder.push_back(b.get());
        }
        std::stable_sort(_depthOrder.begin(), _depthOrder.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
        _blendDirty = true;
    }
    return _depthOrder;
}

void PhysicsSystem::WriteBack() {
    // Only the dynamic bodies in the world and the kinematic ones driven since the last step have
    // poses to write; the two lists are walked together, parents first. A driven body that turned
    // dynamic meanwhile keeps its mark, for when it is kinematic again.
    _drivenNow.clear();
    std::erase_if(_driven, [&](BodyRecord* b) {
        if (!b->kinematic || (!b->inWorld && !b->parked)) return false;
        b->driven = false;
        _drivenNow.push_back(b);
        return true;
    });
    std::vector<InterpolationEntry>& blended = Blended();
    // Sorted in place, stably: a stable sort would allocate its buffer every step, and the list
    // mostly comes in the same order as the step before, which leaves nothing to move.
    const auto byDepth = [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; };
    for (auto i = _drivenNow.begin(); i != _drivenNow.end(); ++i)
        std::rotate(std::upper_bound(_drivenNow.begin(), i, *i, byDepth), i, i + 1);
    auto driven = _drivenNow.begin();
    const auto writeDriven = [&] { WriteBack(**driven, *(*driven)->transform, *(*driven)->body); };
    for (InterpolationEntry& e : blended) {
        for (; driven != _drivenNow.end() && (*driven)->depth < e.depth; ++driven) writeDriven();
        // A sleeping body stands still, and so does its interpolated pose. Once its previous pose
        // is its current one it stays so while it sleeps (whatever else sets one sets both), and
        // its record is not looked at again.
        if (e.simulated->isActive()) {
            WriteBack(*e.body, *e.transform, *e.simulated);
            e.asleep = false;
        } else if (!std::exchange(e.asleep, true)) {
            e.body->previous = e.body->current;
        }
    }
    for (; driven != _drivenNow.end(); ++driven) writeDriven();
}

void PhysicsSystem::WriteBack(BodyRecord& b, Transform& t, const btRigidBody& simulated) {
    const Pose pose = FromBullet(simulated.getWorldTransform());
    b.previous = b.current;
    // A body that did not move holds its pose already: writing it again would change nothing but
    // mark everything below it moved.
    if (b.holdsCurrent && BitEqual(pose, b.current) && !t.HasChanged()) return;
    t.SetPositionAndRotation(pose.position, pose.rotation);
    t.ClearChanged();
    b.drawn = PoseOf(t);
    b.current = pose;
    b.holdsCurrent = true;
}

std::vector<PhysicsSystem::InterpolationEntry>& PhysicsSystem::Blended() {
    const std::vector<BodyRecord*>& order = DepthOrder();
    if (std::exchange(_blendDirty, false)) {
        _interpolation.clear();
        for (BodyRecord* b : order)
            if (b->inWorld && !b->kinematic)
                _interpolation.push_back({b, b->transform, b->body.get(), b->depth, false, false});
    }
    return _interpolation;
}

void PhysicsSystem::Interpolate() {
    const float dt = Time::FixedDeltaTime();
    const float alpha = std::clamp((Time::Now() - _lastStepTime) / dt, 0.f, 1.f);
    // Parents first, and whether code moved a body is read before any write: blending a parent
    // moves the transforms of the bodies below it, which must not read as a move by code (the next
    // step would teleport them there, tearing jointed bodies apart).
    // The bodies blended (dynamic ones in the world) are listed again only when that set or the
    // order changed.
    std::vector<InterpolationEntry>& entries = Blended();
    for (InterpolationEntry& e : entries) e.movedByCode = e.transform->HasChanged();
    for (const InterpolationEntry& e : entries) {
        BodyRecord& b = *e.body;
        Transform& t = *e.transform;
        if (e.movedByCode) continue;  // moved by code since the step: that pose wins
        // A body that did not move in the last step (asleep, at rest) stands exactly at its pose,
        // and once drawn there it is not written again: each write moves everything below it. A
        // parented one reads back within rounding of that pose, so what tells is that it was
        // written there and nothing moved it since.
        const bool moved = b.previous != b.current, behind = !b.holdsCurrent && b.drawn != b.current;
        const bool interpolated = (moved || behind) && b.interpolate;
        const bool blend = interpolated && moved;
        if (blend) {
            t.SetPositionAndRotation(glm::mix(b.previous.position, b.current.position, alpha),
                                     glm::slerp(b.previous.rotation, b.current.rotation, alpha));
        } else if (t.HasChanged() || (interpolated && behind)) {
            t.SetPositionAndRotation(b.current.position, b.current.rotation);  // or carried off by a blended parent
        } else {
            continue;
        }
        t.ClearChanged();
        b.drawn = PoseOf(t);
        b.holdsCurrent = !blend;
    }
}

}  // namespace Engine::PhysicsDetail
