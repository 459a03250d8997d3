// Ray casts. A query first brings the world up to date with what moved since the last sync (only
// that), then asks for the closest hit that passes each collider's own layer. An object none of
// whose colliders passes is refused before any shape is tested.
//
// A ray asked only whether it hits anything (a runner's ground check, every frame) walks the
// broadphase itself: the colliders that answered the last such rays first (RecentHits.h), then the
// tree of fixed objects, where the ground is, and it stops testing shapes at the first hit. Boxes, spheres and capsules
// get a closed-form verdict (RayShapes.h); a shape it cannot tell, or any other shape, gets Bullet's own test, so the
// answer is Bullet's.
#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayShapes.h"

namespace Engine::PhysicsDetail {
namespace {
/// The collider a hit on `owner`'s shape stands for: its own, or the compound child `index`.
ColliderRecord* ColliderOf(const Owner& owner, int index) {
    if (owner.collider || !owner.body || owner.body->solids.empty()) return owner.collider;
    const auto& solids = owner.body->solids;
    return index >= 0 && static_cast<std::size_t>(index) < solids.size() ? solids[static_cast<std::size_t>(index)]
                                                                         : solids.front();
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

/// Walks the broadphase trees to the leaves Bullet's own ray test reaches (the same leaf test; the
/// inner nodes are pruned by the segment's bounds, which Bullet's test never passes outside of),
/// testing each object it reaches until one is hit. Whether anything is hit does not depend on the
/// order the objects are tried in, so the ones that answered the last rays are tried first.
class AnyHitWalk {
public:
    explicit AnyHitWalk(RayCallback& cb) : _cb(cb) {
        // As Bullet's ray test sets up its leaf test.
        btVector3 direction = cb.m_rayToWorld - cb.m_rayFromWorld;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            _inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            _signs[i] = _inverse[i] < 0;
        }
        _lambdaMax = direction.dot(cb.m_rayToWorld - cb.m_rayFromWorld);
        // Wider than the float error of Bullet's leaf test, so no node it would enter is pruned.
        const btScalar slack = btScalar(0.01) + btScalar(1e-4) * _lambdaMax;
        btVector3 min = cb.m_rayFromWorld, max = cb.m_rayFromWorld;
        min.setMin(cb.m_rayToWorld);
        max.setMax(cb.m_rayToWorld);
        _bounds = btDbvtVolume::FromMM(min - btVector3(slack, slack, slack), max + btVector3(slack, slack, slack));
    }

    /// The recent hits first, then the tree of fixed objects: a ground check mostly ends there.
    bool Run(btDbvtBroadphase& broadphase, RecentHits& recent) {
        for (const ColliderRecord* c : recent) {
            if (!Tries(static_cast<const btDbvtProxy*>(c->own->getBroadphaseHandle())->leaf)) continue;
            recent.Remember(c);
            return true;
        }
        auto& stack = broadphase.m_rayTestStacks[0];
        if (!Walk(broadphase.m_sets[1].m_root, stack) && !Walk(broadphase.m_sets[0].m_root, stack)) return false;
        if (_answered->collider) recent.Remember(_answered->collider);  // a collider's own object
        return true;
    }

private:
    bool Walk(const btDbvtNode* root, btAlignedObjectArray<const btDbvtNode*>& stack) {
        if (!root) return false;
        if (stack.size() < 64) stack.resize(64);
        const btDbvtNode** nodes = &stack[0];
        int depth = 0;
        nodes[depth++] = root;
        while (depth > 0) {
            const btDbvtNode* node = nodes[--depth];
            if (!node->isinternal()) {
                if (Tries(node)) return true;
                continue;
            }
            if (!Intersect(node->volume, _bounds)) continue;
            if (depth + 2 > stack.size()) {
                stack.resize(stack.size() * 2);
                nodes = &stack[0];
            }
            nodes[depth++] = node->childs[0];
            nodes[depth++] = node->childs[1];
        }
        return false;
    }

    /// Whether the ray reaches `leaf` (Bullet's leaf test) and hits its object.
    bool Tries(const btDbvtNode* leaf) {
        if (!Intersect(leaf->volume, _bounds)) return false;
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1;
        return btRayAabb2(_cb.m_rayFromWorld, _inverse, _signs, bounds, tmin, 0, _lambdaMax) && Leaf(leaf);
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
        if (!shape->isCompound()) {
            if (!_cb.Passes(ColliderOf(owner, 0))) return false;
            return Settle(RayShapes::Classify(*shape, pose, _cb.m_rayFromWorld, _cb.m_rayToWorld), *object);
        }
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
        btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
        from.setOrigin(_cb.m_rayFromWorld);
        to.setOrigin(_cb.m_rayToWorld);
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                        object.getWorldTransform(), _cb);
        return _cb.hasHit();
    }

    RayCallback& _cb;
    btVector3 _inverse;
    unsigned int _signs[3];
    btScalar _lambdaMax;
    btDbvtVolume _bounds;              // the segment's, widened by the slack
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
    _world->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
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
