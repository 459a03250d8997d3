#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <utility>

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TakeOut.h"
#include "platform/core/Time.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeFactory.h"

namespace Engine::PhysicsDetail {
namespace {
// A kinematic body whose transform jumps further than this in one step is teleported instead of
// swept, so a reset of its position does not fling what stands next to it.
constexpr float kTeleportDistance = 2.f;
constexpr float kPoseEpsilon = 1e-6f;
constexpr float kRotationEpsilon = 1e-5f;  // about a thousandth of a degree

Pose PoseOf(const Transform& t) { return {t.Position(), t.Rotation()}; }

Pose ColliderPose(const Collider& c, const ColliderShape& shape) {
    const Transform& t = c.GetTransform();
    return PoseOf(t) * Pose{shape.center * t.LossyScale(), Quaternion(1, 0, 0, 0)};
}

bool Near(const Pose& a, const Pose& b) {
    // The vector part of the relative rotation is sin(angle / 2): precise for small turns, where a
    // dot product close to 1 would hide turns of a tenth of a degree in float rounding.
    const Quaternion relative = glm::inverse(a.rotation) * b.rotation;
    return glm::all(glm::lessThanEqual(glm::abs(a.position - b.position), Vector3(kPoseEpsilon))) &&
           glm::length(Vector3(relative.x, relative.y, relative.z)) <= kRotationEpsilon;
}

BodyRecord* BodyOf(const Owner& o) { return o.body ? o.body : o.collider ? o.collider->attached : nullptr; }

int DepthOf(const GameObject& g) {
    int depth = 0;
    for (const GameObject* p = g.ParentObject(); p; p = p->ParentObject()) ++depth;
    return depth;
}

BodyRecord* FindBody(const Collider& c) {
    for (const GameObject* g = &c.GetGameObject(); g; g = g->ParentObject())
        for (Rigidbody* rb : g->GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled() && PhysicsSystem::Record(*rb)) return PhysicsSystem::Record(*rb);
    return nullptr;
}

struct Filter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const Owner*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* o1 = static_cast<const Owner*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        return o0 && o1 && PhysicsSystem::PairAllowed(*o0, *o1);
    }
};

/// Closest hit, filtered by each collider's own layer (a compound body's children may differ).
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t layers, bool triggers)
        : ClosestRayResultCallback(from, to), layers(layers), triggers(triggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* owner = static_cast<const Owner*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return owner && (triggers || !owner->collider || !owner->collider->trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* owner = static_cast<const Owner*>(r.m_collisionObject->getUserPointer());
        ColliderRecord* c = owner->collider;
        if (!c && owner->body && !owner->body->solids.empty()) {
            const auto& solids = owner->body->solids;
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            c = index >= 0 && static_cast<std::size_t>(index) < solids.size() ? solids[static_cast<std::size_t>(index)] : solids.front();
        }
        // The object's layer as it is now: a layer set since the last step already counts.
        if (!c || !(layers & Layers::MaskOf(c->component->GetGameObject().Layer()))) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::uint32_t layers;
    bool triggers;
    ColliderRecord* collider = nullptr;
};

Quaternion FrameRotation(Vector3 x, Vector3 yHint) {
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : Vector3(1, 0, 0);
    Vector3 y = yHint - x * glm::dot(yHint, x);
    if (glm::length(y) < 1e-4f) y = glm::cross(std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), x);
    y = glm::normalize(y);
    return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}
}  // namespace

struct PhysicsSystem::World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem system;
    return system;
}

PhysicsSystem::PhysicsSystem() {
    ShapeFactory::InstallEdgeSmoothing();
    CreateWorld();
    Runtime::AddPhaseHandler(Phase::PhysicsSimulate, [this] { Step(); });
    Runtime::AddPhaseHandler(Phase::PhysicsCallbacks, [this] { _tracker.Dispatch(); });
    Runtime::AddPhaseHandler(Phase::Render, [this] { Interpolate(); });
    Runtime::OnReset().Add([this] { Reset(); });
}

PhysicsSystem::~PhysicsSystem() { DestroyWorld(); }

void PhysicsSystem::CreateWorld() {
    _world = std::make_unique<World>();
    _world->world.getPairCache()->setOverlapFilterCallback(&_world->filter);
    _world->world.setGravity(ToBullet(gravity));
}

void PhysicsSystem::DestroyWorld() {
    // Everything leaves the world before it goes.
    for (auto& j : _joints) UnplaceJoint(*j);
    for (auto& c : _colliders) UnplaceCollider(*c);
    for (auto& b : _bodies) UnplaceBody(*b);
    _world.reset();
}

void PhysicsSystem::Reset() {
    // Every component has left by now (Reset destroys all objects first); drop whatever remains.
    _tracker.Clear();
    DestroyWorld();
    for (auto& b : _bodies) PhysicsSystem::Record(*b->component) = nullptr;
    for (auto& c : _colliders) PhysicsSystem::Record(*c->component) = nullptr;
    for (auto& j : _joints) PhysicsSystem::Record(*j->component) = nullptr;
    _joints.clear();
    _colliders.clear();
    _bodies.clear();
    _followers.clear();
    _pendingBodies.clear();
    _pendingColliders.clear();
    _depthOrder.clear();
    _depthOrderDirty = true;
    _fullSync = true;
    gravity = Vector3(0, -9.81f, 0);
    queriesHitTriggers = true;
    _attachDirty = true;
    _lastStepTime = 0;
    CreateWorld();
}

bool PhysicsSystem::PairAllowed(const Owner& a, const Owner& b) {
    BodyRecord* ba = BodyOf(a);
    BodyRecord* bb = BodyOf(b);
    if (ba && ba == bb) return false;
    const bool trigger = (a.collider && a.collider->trigger) || (b.collider && b.collider->trigger);
    if (trigger) return ba || bb;
    return (ba && !ba->kinematic) || (bb && !bb->kinematic);
}

// ---- registration ----

void PhysicsSystem::AddBody(Rigidbody& rb) {
    auto record = std::make_unique<BodyRecord>();
    record->component = &rb;
    record->owner.body = record.get();
    record->compound = std::make_unique<btCompoundShape>();
    PhysicsSystem::Record(rb) = record.get();
    Follow(rb.GetTransform(), record->owner);
    _bodies.push_back(std::move(record));
    _attachDirty = true;
    _depthOrderDirty = true;
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    BodyRecord* record = PhysicsSystem::Record(rb);
    if (!record) return;
    std::unique_ptr<BodyRecord> owned = TakeOut(_bodies, record);
    PhysicsSystem::Record(rb) = nullptr;
    Unfollow(rb.GetTransform(), record->owner);
    std::erase(_pendingBodies, record);
    _depthOrderDirty = true;
    DropJointsOf(*record);
    UnplaceBody(*record);
    auto detach = [&](ColliderRecord& c) {
        if (c.attached != record) return;
        UnplaceCollider(c);
        c.attached = nullptr;
    };
    for (auto& c : _colliders) detach(*c);
    for (ColliderRecord* c : _dropping) detach(*c);
    _attachDirty = true;
}

void PhysicsSystem::BodyChanged(Rigidbody& rb) {
    if (BodyRecord* r = PhysicsSystem::Record(rb)) {
        r->settingsDirty = true;
        MarkPending(*r);
    }
}

void PhysicsSystem::BodyMoved(BodyRecord& b) { MarkPending(b); }

void PhysicsSystem::AddCollider(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->component = &collider;
    record->owner.collider = record.get();
    record->trigger = collider.IsTrigger();
    record->layer = collider.GetGameObject().Layer();
    PhysicsSystem::Record(collider) = record.get();
    Follow(collider.GetTransform(), record->owner);
    _colliders.push_back(std::move(record));
    _attachDirty = true;
}

void PhysicsSystem::EndPairs(ColliderRecord& record, bool ownSideHears) {
    _dropping.push_back(&record);
    _tracker.Drop(record, ownSideHears);
    std::erase(_dropping, &record);
}

void PhysicsSystem::RemoveCollider(Collider& collider, bool ownSideHears) {
    ColliderRecord* record = PhysicsSystem::Record(collider);
    if (!record) return;
    std::unique_ptr<ColliderRecord> owned = TakeOut(_colliders, record);
    PhysicsSystem::Record(collider) = nullptr;
    Unfollow(collider.GetTransform(), record->owner);
    std::erase(_pendingColliders, record);
    _fullSync = true;
    UnplaceCollider(*record);
    EndPairs(*record, ownSideHears);
}

void PhysicsSystem::ColliderModeChanged(Collider& collider) {
    ColliderRecord* record = PhysicsSystem::Record(collider);
    if (!record) return;
    UnplaceCollider(*record);
    EndPairs(*record, true);
    if (PhysicsSystem::Record(collider) != record) return;  // removed by a callback
    record->trigger = collider.IsTrigger();
    record->shapeDirty = true;
    _fullSync = true;
}

void PhysicsSystem::ColliderShapeChanged(Collider& collider) {
    if (ColliderRecord* r = PhysicsSystem::Record(collider)) {
        r->shapeDirty = true;
        _fullSync = true;
    }
}

void PhysicsSystem::AddJoint(Joint& joint) {
    auto record = std::make_unique<JointRecord>();
    record->component = &joint;
    PhysicsSystem::Record(joint) = record.get();
    _joints.push_back(std::move(record));
    _fullSync = true;
}

void PhysicsSystem::RemoveJoint(Joint& joint) {
    JointRecord* record = PhysicsSystem::Record(joint);
    if (!record) return;
    std::unique_ptr<JointRecord> owned = TakeOut(_joints, record);
    PhysicsSystem::Record(joint) = nullptr;
    UnplaceJoint(*record);
}

void PhysicsSystem::JointChanged(Joint& joint) {
    if (JointRecord* r = PhysicsSystem::Record(joint)) {
        r->dirty = true;
        r->connectedFrame.reset();
        _fullSync = true;
    }
}

// ---- placement ----

void PhysicsSystem::UnplaceCollider(ColliderRecord& c) {
    if (!c.inWorld) return;
    c.inWorld = false;
    _fullSync = true;
    if (c.own) {
        _world->world.removeCollisionObject(c.own.get());
        c.own.reset();
        return;
    }
    if (BodyRecord* b = c.attached) {
        std::erase(b->solids, &c);
        // The compound must not point at a shape that is about to go; rebuilt at the next sync.
        b->compound->removeChildShape(c.shape.shape.get());
        b->shapeDirty = true;
        UnplaceBody(*b);
    }
}

void PhysicsSystem::PlaceOwnObject(ColliderRecord& c) {
    c.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.own;
    o.setCollisionShape(c.shape.shape.get());
    o.setUserPointer(&c.owner);
    int flags = o.getCollisionFlags();
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.attached) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c.shape.concave && !c.trigger) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o.setCollisionFlags(flags);
    if (c.attached) o.setActivationState(DISABLE_DEACTIVATION);
    o.setWorldTransform(ToBullet(ColliderPose(*c.component, c.built)));
    const bool detect = !c.attached || c.attached->component->DetectCollisions();
    const int group = detect ? static_cast<int>(Layers::MaskOf(c.layer)) : 0;
    const int mask = detect ? static_cast<int>(Layers::CollisionMask(c.layer)) : 0;
    _world->world.addCollisionObject(&o, group, mask);
    c.inWorld = true;
}

void PhysicsSystem::UnplaceBody(BodyRecord& b) {
    if (!b.inWorld) return;
    _fullSync = true;
    for (auto& j : _joints)
        if (j->a == &b || j->b == &b) UnplaceJoint(*j);
    _world->world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.placeDirty = true;
}

void PhysicsSystem::RebuildCompound(BodyRecord& b) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    const Pose inverse = PoseOf(b.component->GetTransform()).Inverse();
    for (ColliderRecord* c : b.solids) {
        c->relative = inverse * ColliderPose(*c->component, c->built);
        compound->addChildShape(ToBullet(c->relative), c->shape.shape.get());
    }
    if (b.body) b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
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
        const float mass = std::max(s.mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (b.solids.empty()) inertia = btVector3(mass, mass, mass) * 0.4f;
        else b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    const float linear = s.drag / (1 + s.drag), angular = s.angularDrag / (1 + s.angularDrag);
    body.setDamping(std::max(linear, 0.f), std::max(angular, 0.f));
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
    const Rigidbody::Settings& s = b.component->GetSettings();
    GameObject& g = b.component->GetGameObject();
    if (b.shapeDirty || !b.body) RebuildCompound(b);
    const bool created = !b.body;
    if (created) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
        const btTransform pose = ToBullet(PoseOf(g.GetTransform()));
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.motion.target = pose;
        b.current = b.previous = b.drawn = PoseOf(g.GetTransform());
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
    if (wasKinematic != b.kinematic && !created) b.previous = b.current = FromBullet(body.getWorldTransform());
    body.setCollisionFlags(flags);
    ApplySettings(b);  // before adding: the world sorts bodies by their mass
    const int group = b.detect ? static_cast<int>(Layers::MaskOf(b.layer)) : 0;
    const int mask = b.detect ? static_cast<int>(Layers::CollisionMask(b.layer)) : 0;
    _world->world.addRigidBody(&body, group, mask);
    b.inWorld = true;
    b.placeDirty = false;
    // The filter of the body's triggers depends on the body's state.
    for (auto& c : _colliders)
        if (c->attached == &b && c->own) UnplaceCollider(*c);
}

void PhysicsSystem::UnplaceJoint(JointRecord& j) {
    if (!j.inWorld) return;
    _fullSync = true;
    _world->world.removeConstraint(j.constraint.get());
    j.inWorld = false;
}

void PhysicsSystem::DropJointsOf(BodyRecord& b) {
    for (auto& j : _joints)
        if (j->a == &b || j->b == &b) {
            UnplaceJoint(*j);
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
}

// ---- sync ----

void PhysicsSystem::SyncCollider(ColliderRecord& c) {
    const Transform& t = c.component->GetTransform();
    const bool moved = t.HasChanged();
    if (_attachDirty) {
        BodyRecord* body = FindBody(*c.component);
        if (body != c.attached) {
            UnplaceCollider(c);
            c.attached = body;
            c.shapeDirty = true;
        }
    }
    // Shape values only change through their setters (which mark the record) or with the object's
    // scale; a mesh collider may also see its MeshFilter's mesh change under it.
    const bool convexOnly = c.attached && !c.trigger && !c.attached->component->IsKinematic();
    if (!c.shapeDirty && (moved || c.built.kind == ColliderShape::Kind::Mesh || convexOnly != c.builtConvexOnly)) {
        const Vector3 scale = t.LossyScale();
        if (c.component->Shape() != c.built || glm::any(glm::greaterThan(glm::abs(scale - c.builtScale), Vector3(1e-6f))) ||
            convexOnly != c.builtConvexOnly)
            c.shapeDirty = true;
    }
    const int layer = c.component->GetGameObject().Layer();
    if (layer != c.layer) {
        c.layer = layer;
        if (c.own) UnplaceCollider(c);
    }
    if (c.shapeDirty) {
        UnplaceCollider(c);
        const ColliderShape shape = c.component->Shape();
        const Vector3 scale = t.LossyScale();
        if (shape.kind == ColliderShape::Kind::Mesh && convexOnly && !shape.convex && !c.warnedConcave) {
            c.warnedConcave = true;
            EngineLog::Warning("mesh collider on '" + c.component->GetGameObject().Name() +
                               "': a dynamic body uses the convex hull of its mesh");
        }
        c.shape = ShapeFactory::Build(shape, scale, convexOnly);
        c.built = shape;
        c.builtScale = scale;
        c.builtConvexOnly = convexOnly;
        c.shapeDirty = false;
    }
    if (!c.inWorld) {
        if (c.attached && !c.trigger) {
            c.attached->solids.push_back(&c);
            c.attached->shapeDirty = true;
            UnplaceBody(*c.attached);
            c.inWorld = true;
        } else {
            PlaceOwnObject(c);
        }
        return;
    }
    if (!moved) return;
    if (c.own) {
        c.own->setWorldTransform(ToBullet(ColliderPose(*c.component, c.built)));
        _world->world.updateSingleAabb(c.own.get());
    } else if (BodyRecord* b = c.attached; b && b->inWorld && &c.component->GetGameObject() != &b->component->GetGameObject()) {
        const Pose relative = PoseOf(b->component->GetTransform()).Inverse() * ColliderPose(*c.component, c.built);
        if (Near(relative, c.relative)) return;
        c.relative = relative;
        auto it = std::find(b->solids.begin(), b->solids.end(), &c);
        b->compound->updateChildTransform(static_cast<int>(it - b->solids.begin()), ToBullet(relative));
        _world->world.updateSingleAabb(b->body.get());
    }
}

void PhysicsSystem::FollowTransform(BodyRecord& b) {
    btRigidBody& body = *b.body;
    Transform& t = b.component->GetTransform();
    if (t.HasChanged()) {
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
        if (b.inWorld) _world->world.updateSingleAabb(&body);
    }
    if (b.movePosition || b.moveRotation) {
        btTransform target = b.kinematic ? b.motion.target : body.getWorldTransform();
        if (b.movePosition) target.setOrigin(ToBullet(*b.movePosition));
        if (b.moveRotation) target.setRotation(ToBullet(Pose{Vector3(0), *b.moveRotation}).getRotation());
        if (b.kinematic) {
            b.motion.target = target;
            b.driven = true;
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
    const Rigidbody::Settings& s = b.component->GetSettings();
    if (s.isKinematic != b.kinematic || s.detectCollisions != b.detect || b.component->GetGameObject().Layer() != b.layer)
        b.placeDirty = true;
    if (b.shapeDirty || b.placeDirty || !b.inWorld) PlaceBody(b);
    else if (b.settingsDirty) ApplySettings(b);
    FollowTransform(b);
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
        if (j.a && a != j.a) j.connectedFrame.reset();
        j.a = a;
        j.b = b;
    }
    if (!a) {
        if (!j.warnedNoBody) EngineLog::Warning("joint on '" + joint.GetGameObject().Name() + "' has no rigid body to hold");
        j.warnedNoBody = true;
        return;
    }
    if ((connected && !b) || !a->inWorld || (b && !b->inWorld) || a == b) return;
    if (j.dirty) {
        UnplaceJoint(j);
        j.constraint.reset();
        j.dirty = false;
    }
    if (!j.constraint) {
        const JointSettings& js = joint.GetJointSettings();
        const JointLimits limits = joint.Limits();
        const Pose poseA = FromBullet(a->body->getWorldTransform());
        const Vector3 anchor = js.anchor * joint.GetTransform().LossyScale();
        Pose frameA;
        if (limits.kind == JointLimits::Kind::Hinge) {
            // Bullet hinges turn about the frame's z axis.
            const Quaternion r = FrameRotation(js.axis, Vector3(0, 1, 0));
            frameA = {anchor, r * glm::angleAxis(glm::radians(-90.f), Vector3(0, 1, 0))};
        } else {
            frameA = {anchor, FrameRotation(js.axis, limits.swingAxis)};
        }
        const Pose world = poseA * frameA;
        if (!j.connectedFrame) j.connectedFrame = b ? FromBullet(b->body->getWorldTransform()).Inverse() * world : world;
        btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
        if (limits.kind == JointLimits::Kind::Hinge) {
            auto hinge = std::make_unique<btHingeConstraint>(*a->body, rbB, ToBullet(frameA), ToBullet(*j.connectedFrame));
            if (limits.useLimits) hinge->setLimit(glm::radians(limits.min), glm::radians(limits.max));
            j.constraint = std::move(hinge);
        } else {
            auto cone = std::make_unique<btConeTwistConstraint>(*a->body, rbB, ToBullet(frameA), ToBullet(*j.connectedFrame));
            cone->setLimit(glm::radians(limits.swing1), glm::radians(limits.swing2), glm::radians(limits.twist));
            j.constraint = std::move(cone);
        }
    }
    if (!j.inWorld) {
        _world->world.addConstraint(j.constraint.get(), !joint.GetJointSettings().enableCollision);
        j.inWorld = true;
    }
}

void PhysicsSystem::Sync() {
    if (_syncing) return;
    _syncing = true;
    if (Layers::MatrixVersion() != _matrixVersion) {
        _matrixVersion = Layers::MatrixVersion();
        for (auto& c : _colliders)
            if (c->own) UnplaceCollider(*c);
        for (auto& b : _bodies) UnplaceBody(*b);
        _fullSync = true;
    }
    if (Transform::HierarchyVersion() != _hierarchyVersion) {
        _hierarchyVersion = Transform::HierarchyVersion();
        _attachDirty = true;
    }
    CollectMoved();
    if (_attachDirty || _fullSync) SyncAll();
    else SyncPending();
    _syncing = false;
}

void PhysicsSystem::SyncAll() {
    const bool attach = _attachDirty;
    for (auto& c : _colliders) SyncCollider(*c);
    _attachDirty = false;
    for (auto& b : _bodies) SyncBody(*b);
    // Triggers on bodies are placed after their bodies, whose state their filter reads.
    for (auto& c : _colliders)
        if (!c->inWorld) SyncCollider(*c);
    for (auto& j : _joints) SyncJoint(*j, attach);
    for (auto& b : _bodies) b->component->GetTransform().ClearChanged();
    for (auto& c : _colliders) c->component->GetTransform().ClearChanged();
    ClearPending();
    _fullSync = false;
    _lastSyncVisits = _bodies.size() + _colliders.size();
}

void PhysicsSystem::SyncPending() {
    for (ColliderRecord* c : _pendingColliders) SyncCollider(*c);
    if (!_fullSync)
        for (BodyRecord* b : _pendingBodies) SyncBody(*b);
    // A visit that found structural work (a shape to rebuild, a body to place anew) needs the rest.
    if (_fullSync) return SyncAll();
    _lastSyncVisits = _pendingBodies.size() + _pendingColliders.size();
    for (BodyRecord* b : _pendingBodies) b->component->GetTransform().ClearChanged();
    for (ColliderRecord* c : _pendingColliders) c->component->GetTransform().ClearChanged();
    ClearPending();
}

void PhysicsSystem::ClearPending() {
    for (BodyRecord* b : _pendingBodies) b->pending = false;
    for (ColliderRecord* c : _pendingColliders) c->pending = false;
    _pendingBodies.clear();
    _pendingColliders.clear();
}

void PhysicsSystem::MarkPending(BodyRecord& b) {
    if (!std::exchange(b.pending, true)) _pendingBodies.push_back(&b);
}

void PhysicsSystem::MarkPending(ColliderRecord& c) {
    if (!std::exchange(c.pending, true)) _pendingColliders.push_back(&c);
}

void PhysicsSystem::CollectMoved() {
    for (Transform* t : Transform::TakeMoved()) {
        auto it = _followers.find(t);
        if (it == _followers.end()) continue;
        for (const Owner& o : it->second) {
            if (o.body) MarkPending(*o.body);
            else MarkPending(*o.collider);
        }
    }
}

void PhysicsSystem::Follow(Transform& t, Owner owner) {
    _followers[&t].push_back(owner);
    t.SetFollowed(true);
}

void PhysicsSystem::Unfollow(Transform& t, Owner owner) {
    auto it = _followers.find(&t);
    if (it == _followers.end()) return;
    std::erase_if(it->second, [&](const Owner& o) { return o.body == owner.body && o.collider == owner.collider; });
    if (it->second.empty()) {
        _followers.erase(it);
        t.SetFollowed(false);
    }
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
    }
    return _depthOrder;
}

// ---- step ----

void PhysicsSystem::Step() {
    _fullSync = true;  // what changes without telling is caught once per step
    Sync();
    for (auto& b : _bodies)
        if (b->inWorld) b->preStepVelocity = FromBullet(b->body->getLinearVelocity());
    const float dt = Time::FixedDeltaTime();
    _world->world.stepSimulation(dt, 0, dt);
    _lastStepTime = Time::Now();
    WriteBack();
    _tracker.Collect(_world->dispatcher);
}

void PhysicsSystem::WriteBack() {
    for (BodyRecord* b : DepthOrder()) {
        if (!b->inWorld) continue;
        Transform& t = b->component->GetTransform();
        const Pose pose = FromBullet(b->body->getWorldTransform());
        // A kinematic body that follows its transform has nothing to tell it; a sleeping body
        // stands still, and so does its interpolated pose.
        if (b->kinematic ? !std::exchange(b->driven, false) : !b->body->isActive()) {
            b->previous = b->current;
            continue;
        }
        t.SetPositionAndRotation(pose.position, pose.rotation);
        t.ClearChanged();
        b->drawn = PoseOf(t);
        b->previous = b->current;
        b->current = pose;
    }
}

void PhysicsSystem::Interpolate() {
    const float dt = Time::FixedDeltaTime();
    const float alpha = std::clamp((Time::Now() - _lastStepTime) / dt, 0.f, 1.f);
    // Parents first, and whether code moved a body is read before any write: blending a parent
    // moves the transforms of the bodies below it, which must not read as a move by code (the next
    // step would teleport them there, tearing jointed bodies apart).
    struct Entry {
        BodyRecord* body;
        bool movedByCode;
    };
    std::vector<Entry> entries;
    for (BodyRecord* b : DepthOrder())
        if (b->inWorld && !b->kinematic) entries.push_back({b, b->component->GetTransform().HasChanged()});
    for (const Entry& e : entries) {
        BodyRecord& b = *e.body;
        Transform& t = b.component->GetTransform();
        if (e.movedByCode) continue;  // moved by code since the step: that pose wins
        bool written = true;
        if (b.component->Interpolation() == RigidbodyInterpolation::Interpolate)
            t.SetPositionAndRotation(glm::mix(b.previous.position, b.current.position, alpha),
                                     glm::slerp(b.previous.rotation, b.current.rotation, alpha));
        else if (t.HasChanged())  // carried off by a blended parent: back to its own pose
            t.SetPositionAndRotation(b.current.position, b.current.rotation);
        else
            written = false;
        t.ClearChanged();
        if (written) b.drawn = PoseOf(t);
    }
}

void PhysicsSystem::ApplyGravity() {
    _world->world.setGravity(ToBullet(gravity));
    for (auto& b : _bodies) b->settingsDirty = true;
    _fullSync = true;
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers, RaycastHit* hit) {
    if (!(maxDistance > 0) || glm::length(direction) < 1e-12f) return false;
    Sync();
    const float length = std::min(maxDistance, Physics::kMaxRayLength);
    const Vector3 to = origin + glm::normalize(direction) * length;
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    RayCallback cb(ToBullet(origin), ToBullet(to), layerMask, hitTriggers);
    _world->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    if (hit) {
        Collider* c = cb.collider->component;
        hit->point = FromBullet(cb.m_hitPointWorld);
        hit->normal = glm::normalize(FromBullet(cb.m_hitNormalWorld));
        hit->distance = cb.m_closestHitFraction * length;
        hit->collider = c;
        hit->rigidbody = cb.collider->attached ? cb.collider->attached->component : nullptr;
        hit->gameObject = &c->GetGameObject();
        hit->transform = &c->GetTransform();
    }
    return true;
}

}  // namespace Engine::PhysicsDetail
