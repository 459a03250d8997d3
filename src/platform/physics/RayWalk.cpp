#include "platform/physics/RayWalk.h"

namespace Engine::PhysicsDetail {

RayWalk::RayWalk(btCollisionWorld::ClosestRayResultCallback& cb) : _cb(cb) {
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

void RayWalk::Closest(btDbvtBroadphase& broadphase) {
    // As Bullet's ray test: the moving objects' tree first, and every object reached is tested
    // that the callback wants, until a hit at the ray's very start ends the search.
    const auto test = [this](const btDbvtNode* leaf) {
        if (_cb.m_closestHitFraction == 0) return false;
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (_cb.needsCollision(proxy)) Test(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return false;
    };
    auto& stack = broadphase.m_rayTestStacks[0];
    Walk(broadphase.m_sets[0].m_root, stack, test);
    Walk(broadphase.m_sets[1].m_root, stack, test);
}

void RayWalk::Test(const btCollisionObject& object) const {
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(_cb.m_rayFromWorld);
    to.setOrigin(_cb.m_rayToWorld);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                    object.getWorldTransform(), _cb);
}

}  // namespace Engine::PhysicsDetail
