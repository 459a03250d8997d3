#include "platform/physics/PairFilter.h"

#include "platform/physics/PhysicsSystem.h"

namespace Engine::PhysicsDetail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* c0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* c1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Two solids neither of which is simulated (a moving obstacle among the track's boxes): read
    // from the objects' flags, without a look at their records.
    if (c0->isStaticOrKinematicObject() && c1->isStaticOrKinematicObject() && c0->hasContactResponse() &&
        c1->hasContactResponse())
        return false;
    const auto* o0 = static_cast<const Owner*>(c0->getUserPointer());
    const auto* o1 = static_cast<const Owner*>(c1->getUserPointer());
    return o0 && o1 && PhysicsSystem::PairAllowed(*o0, *o1);
}

}  // namespace Engine::PhysicsDetail
