#include "platform/physics/PairFilter.h"

#include "platform/physics/PhysicsSystem.h"

namespace Engine::PhysicsDetail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const Owner*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* o1 = static_cast<const Owner*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    return o0 && o1 && PhysicsSystem::PairAllowed(*o0, *o1);
}

}  // namespace Engine::PhysicsDetail
