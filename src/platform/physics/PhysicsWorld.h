#pragma once
// Internal: the Bullet objects of the one physics world: a dynamic AABB tree broadphase, the
// default dispatcher and sequential impulse solver, and the pair filter of the layers.
#include <btBulletDynamicsCommon.h>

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

struct PhysicsWorld {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

}  // namespace Engine::PhysicsDetail
