#pragma once
// Internal: whether Bullet's own ray test would hit a box, sphere or capsule, told in closed form.
//
// Bullet casts a ray at a convex shape iteratively: it advances towards the shape until the ray's
// point is within 0.01 of it, and reports nothing for a ray that starts inside. So its answer is
// certain only away from the surface: a segment that starts well outside and passes well inside is
// hit, one that starts well inside or stays well away is not. Near the surface (within kBand of it,
// at the start or at the segment's closest approach) the verdict is Unsure and the caller asks
// Bullet, so the answer is always the one Bullet gives. Boxes are the sharp boxes Bullet's support
// function describes (half extents with the margin added); spheres and capsules are round.
#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

class RayShapes {
public:
    enum class Verdict { Miss, Hit, Unsure };

    /// Twice the distance at which Bullet's cast stops iterating, so float error cannot cross it.
    static constexpr btScalar kBand = 0.02f;

    /// The segment `from`..`to` (world space) against `shape` placed at `pose`. Shapes other than a
    /// box, sphere or capsule are always Unsure.
    static Verdict Classify(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                            const btVector3& to);
};

}  // namespace Engine::PhysicsDetail
