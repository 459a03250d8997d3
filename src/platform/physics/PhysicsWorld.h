#pragma once
// Internal: the Bullet objects of the one physics world: a dynamic AABB tree broadphase, the
// default dispatcher and sequential impulse solver, and the pair filter of the layers.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PairFilter.h"

namespace Engine::PhysicsDetail {

struct PhysicsWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

}  // namespace Engine::PhysicsDetail
