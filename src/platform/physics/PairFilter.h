#pragma once
// Internal: which pairs of collision objects Bullet may consider. First the layers, as group = the
// layer's bit and mask = its row of the collision matrix, checked both ways; then the owners
// (PhysicsSystem::PairAllowed): never two parts of one body, solids only with a dynamic side,
// triggers with any body side. Pairs the filter drops cost the solver nothing.
#include <btBulletDynamicsCommon.h>

namespace Engine::PhysicsDetail {

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace Engine::PhysicsDetail
