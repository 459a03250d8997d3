// Ray casts. A query first brings the world up to date with what moved since the last sync (only
// that), then walks the broadphase to the objects Bullet's own ray test would reach (RayWalk.h).
// An object none of whose colliders passes the ray's layers is refused before any shape is tested.
//
// A ray asked for the closest hit gives every object it reaches Bullet's own test, in Bullet's
// order. A ray asked only whether it hits anything (a runner's ground check, every frame) tries
// the colliders that answered the last such rays first (RecentHits.h), then the tree of fixed
// objects, where the ground is, and it stops at the first hit. A recent hit is tried from its
// record, with the layer the list keeps, so that the hit a frame costs touches little more than
// the collider's Bullet object, its broadphase leaf and its shape. Boxes, spheres and capsules get
// a closed-form verdict (RayShapes.h); a shape it cannot tell, or any other shape, gets Bullet's
// own test, so the answer is Bullet's.
#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayShapes.h"
#include "platform/physics/RayWalk.h"

namespace Engine::PhysicsDetail {
namespace {
/// The collider a hit on `owner`'s shape stands for: its own, or the compound child `index`.
ColliderRecord* ColliderOf(const Owner& owner, int index) {
    if (owner.collider || !owner.body) return owner.collider;
    const BodyRecord& b = *owner.body;
    return b.severalSolids && index >= 0 && static_cast<std::size_t>(index) < b.solids.size()
               ? b.solids[static_cast<std::size_t>(index)]
               : b.firstSolid;
}

/// Closest hit, filtered by each collider's own layer (a compound body's children may differ).
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t layers, bool triggers, bool anyHit)
        : ClosestRayResultCallback(from, to), layers(layers), triggers(triggers), anyHit(anyHit) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* owner =
            static_cast<const Owner*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        if (!owner || (!triggers && owner->collider && owner->collider->trigger)) return false;
        // Masked objects are skipped here, before Bullet's narrowphase runs on them.
        if (owner->collider) return Passes(owner->collider);
        if (!owner->body) return false;
        if (!owner->body->severalSolids) return Passes(owner->body->firstSolid);
        const auto& solids = owner->body->solids;
        return std::any_of(solids.begin(), solids.end(), [&](const ColliderRecord* c) { return Passes(c); });
    }
    /// The object's layer as it is now: a layer set since the last step already counts.
    bool Passes(const ColliderRecord* c) const {
        return c && (layers & Layers::MaskOf(c->component->GetGameObject().Layer()));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = ColliderOf(*static_cast<const Owner*>(r.m_collisionObject->getUserPointer()),
                                       r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        if (!Passes(c)) return m_closestHitFraction;
        collider = c;
        const btScalar fraction = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        if (!anyHit) return fraction;
        // Whether anything is hit is all that was asked: a fraction of 0 ends Bullet's search.
        m_closestHitFraction = 0;
        return 0;
    }
    std::uint32_t layers;
    bool triggers;
    bool anyHit;
    ColliderRecord* collider = nullptr;
};

/// Whether anything is hit: each object the ray reaches is tested until one is. That does not
/// depend on the order the objects are tried in, so the ones that answered the last rays go first.
class AnyHitWalk {
public:
    explicit AnyHitWalk(RayCallback& cb) : _cb(cb), _walk(cb) {}

    /// The recent hits first, then the tree of fixed objects: a ground check mostly ends there.
    bool Run(btDbvtBroadphase& broadphase, RecentHits& recent) {
        for (RecentHit& entry : recent) {
            if (!Recent(entry)) continue;
            recent.Remember(entry);
            return true;
        }
        auto& stack = broadphase.m_rayTestStacks[0];
        const auto hits = [this](const btDbvtNode* leaf) { return Leaf(leaf); };
        if (!_walk.Walk(broadphase.m_sets[1].m_root, stack, hits) &&
            !_walk.Walk(broadphase.m_sets[0].m_root, stack, hits))
            return false;
        // A collider's own object: its layer was read just now.
        if (const ColliderRecord* c = _answered->collider)
            recent.Remember({c, c->component->GetGameObject().Layer(), GameObject::LayerVersion()});
        return true;
    }

private:
    /// Whether the object of a recent hit is hit: Leaf's tests, made on the collider's record. Its
    /// object's user pointer names that record, so it is not read.
    bool Recent(RecentHit& entry) {
        const ColliderRecord& c = *entry.collider;
        if (!_cb.triggers && c.trigger) return false;
        if (entry.layerVersion != GameObject::LayerVersion())
            entry = {&c, c.component->GetGameObject().Layer(), GameObject::LayerVersion()};
        if (!(_cb.layers & Layers::MaskOf(entry.layer))) return false;
        const btCollisionObject& object = *c.own;
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        // The proxy's own filter, as needsCollision tests it first.
        if (!_cb.btCollisionWorld::ClosestRayResultCallback::needsCollision(const_cast<btDbvtProxy*>(proxy)) ||
            !_walk.Reaches(proxy->leaf))
            return false;
        const btCollisionShape& shape = *object.getCollisionShape();
        if (shape.isCompound()) return Leaf(proxy->leaf);
        return Settle(RayShapes::Classify(shape, object.getWorldTransform(), _cb.m_rayFromWorld, _cb.m_rayToWorld),
                      object);
    }

    /// Whether the object of `leaf` is hit.
    bool Leaf(const btDbvtNode* leaf) {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (!_cb.needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto& owner = *static_cast<const Owner*>(object->getUserPointer());
        _answered = &owner;  // read only once it answered
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        // A lone shape is its collider's, whose layer needsCollision has passed.
        if (!shape->isCompound())
            return Settle(RayShapes::Classify(*shape, pose, _cb.m_rayFromWorld, _cb.m_rayToWorld), *object);
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        bool unsure = false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            if (!_cb.Passes(ColliderOf(owner, i))) continue;
            const RayShapes::Verdict v =
                RayShapes::Classify(*compound->getChildShape(i), pose * compound->getChildTransform(i),
                                    _cb.m_rayFromWorld, _cb.m_rayToWorld);
            if (v == RayShapes::Verdict::Hit) return true;
            unsure = unsure || v == RayShapes::Verdict::Unsure;
        }
        // Bullet skips the children whose bounds the ray misses: asked whole, it answers as it would.
        return unsure && Settle(RayShapes::Verdict::Unsure, *object);
    }

    bool Settle(RayShapes::Verdict v, const btCollisionObject& object) {
        if (v != RayShapes::Verdict::Unsure) return v == RayShapes::Verdict::Hit;
        _walk.Test(object);
        return _cb.hasHit();
    }

    RayCallback& _cb;
    RayWalk _walk;
    const Owner* _answered = nullptr;  // the owner of the object last tried
};
}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers, RaycastHit* hit) {
    if (!(maxDistance > 0) || glm::length(direction) < 1e-12f) return false;
    Sync();
    const float length = std::min(maxDistance, Physics::kMaxRayLength);
    const Vector3 to = origin + glm::normalize(direction) * length;
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    RayCallback cb(ToBullet(origin), ToBullet(to), layerMask, hitTriggers, hit == nullptr);
    if (!hit) return AnyHitWalk(cb).Run(_world->broadphase, _recentHits);
    RayWalk(cb).Closest(_world->broadphase);
    if (!cb.hasHit() || !cb.collider) return false;
    Collider* c = cb.collider->component;
    hit->point = FromBullet(cb.m_hitPointWorld);
    hit->normal = glm::normalize(FromBullet(cb.m_hitNormalWorld));
    hit->distance = cb.m_closestHitFraction * length;
    hit->collider = c;
    hit->rigidbody = cb.collider->attached ? cb.collider->attached->component : nullptr;
    hit->gameObject = &c->GetGameObject();
    hit->transform = &c->GetTransform();
    return true;
}

}  // namespace Engine::PhysicsDetail
