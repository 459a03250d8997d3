// Ray casts. A query first brings the world up to date with what moved since the last sync (only
// that), then asks Bullet for the closest hit that passes each collider's own layer. An object none
// of whose colliders passes is refused at the broadphase, so Bullet never tests its shapes.
#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine::PhysicsDetail {
namespace {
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
        if (owner->collider) return Passes(*owner->collider);
        if (!owner->body) return false;
        const auto& solids = owner->body->solids;
        return std::any_of(solids.begin(), solids.end(), [&](const ColliderRecord* c) { return Passes(*c); });
    }
    bool Passes(const ColliderRecord& c) const { return layers & Layers::MaskOf(c.component->GetGameObject().Layer()); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* owner = static_cast<const Owner*>(r.m_collisionObject->getUserPointer());
        ColliderRecord* c = owner->collider;
        if (!c && owner->body && !owner->body->solids.empty()) {
            const auto& solids = owner->body->solids;
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            c = index >= 0 && static_cast<std::size_t>(index) < solids.size() ? solids[static_cast<std::size_t>(index)]
                                                                              : solids.front();
        }
        // The object's layer as it is now: a layer set since the last step already counts.
        if (!c || !(layers & Layers::MaskOf(c->component->GetGameObject().Layer()))) return m_closestHitFraction;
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
