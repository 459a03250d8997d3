// Colliders: each attaches to the nearest enabled rigid body up its hierarchy (looked up again only
// when bodies come or go or parents change) and becomes a child of that body's compound shape, or
// gets a collision object of its own: a static collider, or a trigger (which must skip the contact
// response while its body keeps it).
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PoseMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeFactory.h"

namespace Engine::PhysicsDetail {
namespace {
BodyRecord* FindBody(const Collider& c) {
    for (const GameObject* g = &c.GetGameObject(); g; g = g->ParentObject())
        for (Rigidbody* rb : g->GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled() && PhysicsSystem::Record(*rb)) return PhysicsSystem::Record(*rb);
    return nullptr;
}

// The world values of its transform a placed collider's Bullet pose is made of. A sphere about
// its object's origin, with an object of its own, is the same however its object turns (a spinning
// coin): its own turns need not reach the sync at all. A solid on its body's own object moves with
// the body, which follows the pose: only its scale (its shape) is its own.
std::uint8_t ValuesRead(const ColliderRecord& c) {
    if (!c.own && c.attached && c.attached->transform == c.transform) return Transform::kScale;
    const bool ball = c.own && c.built.kind == ColliderShape::Kind::Sphere && c.built.center == Vector3(0);
    return ball ? Transform::kPosition | Transform::kScale : Transform::kWholePose;
}
}  // namespace

void PhysicsSystem::Wake(ColliderRecord& c) {
    c.own->setActivationState(ACTIVE_TAG);
    if (std::exchange(c.wokenFor, _staticsSlept + 1) != _staticsSlept + 1) _wokenStatics.push_back(c.own.get());
}

void PhysicsSystem::SleepStatics() {
    // The objects themselves are listed: the records need not be read again, as their mark
    // counts only until now.
    for (btCollisionObject* o : _wokenStatics) o->setActivationState(ISLAND_SLEEPING);
    _wokenStatics.clear();
    ++_staticsSlept;
}

void PhysicsSystem::WakeTouching(const btCollisionObject& o) {
    btDispatcher& dispatcher = _world->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (m.getBody0() == &o) const_cast<btCollisionObject*>(m.getBody1())->activate();
        else if (m.getBody1() == &o) const_cast<btCollisionObject*>(m.getBody0())->activate();
    }
}

void PhysicsSystem::UnplaceCollider(ColliderRecord& c) {
    if (!c.inWorld) return;
    c.inWorld = false;
    _fullSync = true;
    if (c.own) {
        if (std::exchange(c.wokenFor, 0) == _staticsSlept + 1) std::erase(_wokenStatics, c.own.get());
        _recentHits.Forget(&c);
        _world->world.removeCollisionObject(c.own.get());
        c.own.reset();
        return;
    }
    if (BodyRecord* b = c.attached) {
        b->RemoveSolid(&c);
        Follow(c, true);  // it may have been a parked body's, which follows nothing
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
    else Wake(c);
    o.setWorldTransform(ToBullet(ColliderPose(*c.transform, c.built)));
    const bool detect = !c.attached || c.attached->component->DetectCollisions();
    const int group = detect ? static_cast<int>(Layers::MaskOf(c.layer)) : 0;
    const int mask = detect ? static_cast<int>(Layers::CollisionMask(c.layer)) : 0;
    _world->world.addCollisionObject(&o, group, mask);
    c.inWorld = true;
}

void PhysicsSystem::SyncCollider(ColliderRecord& c) {
    const Transform& t = *c.transform;
    // Part of a parked body's shape: nothing reads it until the body is placed, which looks again.
    if (!_attachDirty && !c.shapeDirty && c.inWorld && !c.own && c.attached && c.attached->parked) return;
    const bool behind = std::exchange(c.moveBehind, false);
    const bool moved = t.HasChanged() || behind;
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
    const bool convexOnly = c.attached && !c.trigger && !c.attached->settingKinematic;
    const bool mesh = c.built.kind == ColliderShape::Kind::Mesh;
    // Its scale is looked at only where a change may have touched it (or nobody followed it).
    const bool rescalable = (t.ChangedValues() & Transform::kScale) || behind;
    if (!c.shapeDirty && ((moved && rescalable) || mesh || convexOnly != c.builtConvexOnly)) {
        const Vector3 scale = t.LossyScale();
        const bool rescaled = glm::any(glm::greaterThan(glm::abs(scale - c.builtScale), Vector3(kPoseEpsilon)));
        if (rescaled || convexOnly != c.builtConvexOnly || (mesh && c.component->Shape() != c.built))
            c.shapeDirty = true;
    }
    // Its object's layer is read only when some object's layer changed since it last looked.
    if (const std::uint64_t layers = GameObject::LayerVersion(); layers != c.layerSeen) {
        c.layerSeen = layers;
        const int layer = c.component->GetGameObject().Layer();
        if (layer != c.layer) {
            c.layer = layer;
            if (c.own) UnplaceCollider(c);
        }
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
        ListMesh(c);
    }
    if (!c.inWorld) {
        if (c.attached && !c.trigger) {
            c.attached->AddSolid(&c);
            c.attached->shapeDirty = true;
            UnplaceBody(*c.attached);
            c.inWorld = true;
        } else {
            PlaceOwnObject(c);
        }
        FollowValues(c, ValuesRead(c));
        return;
    }
    if (!moved) return;
    if (c.own) {
        // A sphere about its object's origin turned where it stands (a spinning coin) collides,
        // overlaps and is hit by rays just as before: Bullet need not hear of it.
        if (c.built.kind == ColliderShape::Kind::Sphere && c.built.center == Vector3(0) &&
            ToBullet(t.Position()) == c.own->getWorldTransform().getOrigin())
            return;
        c.own->setWorldTransform(ToBullet(ColliderPose(*c.transform, c.built)));
        _world->world.updateSingleAabb(c.own.get());
        if (!c.attached) Wake(c);
    } else if (BodyRecord* b = c.attached; b && (b->inWorld || b->parked) && MoveInCompound(c, *b) && b->inWorld) {
        _world->world.updateSingleAabb(b->body.get());
    }
}

bool PhysicsSystem::MoveInCompound(ColliderRecord& c, BodyRecord& b) {
    if (c.transform == b.transform) return false;
    const Pose relative = PoseOf(*b.transform).Inverse() * ColliderPose(*c.transform, c.built);
    if (Near(relative, c.relative)) return false;
    c.relative = relative;
    auto it = std::find(b.solids.begin(), b.solids.end(), &c);
    b.compound->updateChildTransform(static_cast<int>(it - b.solids.begin()), ToBullet(relative));
    return true;
}

}  // namespace Engine::PhysicsDetail
