#pragma once
// Internal: the Bullet objects of the one physics world: a dynamic AABB tree broadphase, the
// default dispatcher and sequential impulse solver, and the pair filter of the layers. The bare
// world of bench/PhysicsBench.cpp mirrors these settings, so the floor it sets is the same work.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/PairFilter.h"

namespace Engine::PhysicsDetail {

/// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, several MB
/// touched up front; a race keeps a few hundred at most, and past its pool Bullet allocates as it goes.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

/// Bullet's own sleeping thresholds (a body below both for two seconds sleeps), with the angular one
/// raised so that a body may also sleep while its turning moves no point of `reachOf` faster than
/// the linear one: a limb shorter than a metre, trembling against its joints as it lies, never gets
/// below Bullet's fixed angular threshold. `reachOf`: the body's shape, or null when it has none.
inline void SetSleepingThresholds(btRigidBody& body, const btCollisionShape* reachOf) {
    constexpr btScalar kLinear = 0.8f;   // units per second
    constexpr btScalar kAngular = 1.0f;  // radians per second
    btVector3 centre(0, 0, 0);
    btScalar radius = 0;
    if (reachOf) reachOf->getBoundingSphere(centre, radius);
    const btScalar reach = radius > 0 ? centre.length() + radius : 0;
    body.setSleepingThresholds(kLinear, reach > 0 ? std::max(kAngular, kLinear / reach) : kAngular);
}

struct PhysicsWorld {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    /// Only awake objects get their bounds refreshed by the step: a sleeping static never moves
    /// unless code moves it, and the sync refreshes its bounds then. Left alone for two steps, the
    /// broadphase keeps it in its tree of fixed objects, which moving bodies are not tested within.
    PhysicsWorld() { world.setForceUpdateAllAabbs(false); }
};

}  // namespace Engine::PhysicsDetail
