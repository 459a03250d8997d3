#pragma once
// Internal: a ray's walk of the broadphase trees, to the leaves Bullet's own ray test reaches, in
// the order it reaches them. Bullet tests the ray against the bounds of every node on the way; the
// walk prunes inner nodes by the segment's bounds instead, which is cheaper and passes every node
// Bullet's test passes (a node holds the bounds of its leaves, and Bullet's test only narrows what
// the segment's bounds allow), and it gives the leaves Bullet's own test. So a closest-hit query
// made with it tests the same objects in the same order as Bullet's, and gets Bullet's answer, ties
// included.
#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

class RayWalk {
public:
    /// The ray from the callback's m_rayFromWorld to its m_rayToWorld.
    explicit RayWalk(btCollisionWorld::ClosestRayResultCallback& cb);

    /// Leaves in the callback what Bullet's ray test of the world behind `broadphase` would.
    void Closest(btDbvtBroadphase& broadphase);

    /// Visits the leaves under `root` that the ray reaches (Bullet's leaf test), in Bullet's order,
    /// until `visit` returns true; whether it did.
    template <class Visit>
    bool Walk(const btDbvtNode* root, btAlignedObjectArray<const btDbvtNode*>& stack, const Visit& visit) const {
        if (!root) return false;
        if (stack.size() < 64) stack.resize(64);
        const btDbvtNode** nodes = &stack[0];
        int depth = 0;
        nodes[depth++] = root;
        while (depth > 0) {
            const btDbvtNode* node = nodes[--depth];
            if (!node->isinternal()) {
                if (Reaches(node) && visit(node)) return true;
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

    /// Bullet's leaf test: whether the segment enters the leaf's bounds.
    bool Reaches(const btDbvtNode* leaf) const {
        if (!Intersect(leaf->volume, _bounds)) return false;
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1;
        return btRayAabb2(_cb.m_rayFromWorld, _inverse, _signs, bounds, tmin, 0, _lambdaMax);
    }
    /// Bullet's own test of the ray against one object, its result given to the callback.
    void Test(const btCollisionObject& object) const;

private:
    btCollisionWorld::ClosestRayResultCallback& _cb;
    btVector3 _inverse;
    unsigned int _signs[3];
    btScalar _lambdaMax;
    btDbvtVolume _bounds;  // the segment's, widened by the slack
};

}  // namespace Engine::PhysicsDetail
