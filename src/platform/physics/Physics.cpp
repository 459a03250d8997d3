/*
 * Passes the public physics calls on to the one PhysicsSystem, which owns the gravity and trigger
 * settings along with the world. The ray casts all end in PhysicsSystem::Raycast, whose last
 * argument says where to put the hit, or is null when the caller only wants a yes or no.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsSystem.h"

namespace Engine {
using PhysicsDetail::PhysicsSystem;

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

Vector3 Physics::Gravity() { return PhysicsSystem::Get().gravity; }

void Physics::SetGravity(Vector3 gravity) {
    PhysicsSystem::Get().gravity = gravity;
    // Storing the value alone would leave the Bullet world on the old gravity; this hands it over
    // and marks the bodies for the next sync.
    PhysicsSystem::Get().ApplyGravity();
}

bool Physics::QueriesHitTriggers() { return PhysicsSystem::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSystem::Get().queriesHitTriggers = hit; }

std::size_t Physics::LastSyncVisits() { return PhysicsSystem::Get().LastSyncVisits(); }

}  // namespace Engine
