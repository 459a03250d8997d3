#pragma once
// Internal: whether Bullet's own ray test would hit a box, sphere or capsule, told in closed form.
//
// Bullet casts a ray at a convex shape iteratively: it advances the ray's point to a supporting
// plane of the shape until the point is within 0.01 of it, and reports nothing for a ray that starts
// inside. Its answer is certain in two cases only: a segment that starts well outside and passes
// well inside is hit, and one that starts well inside is not. A segment that stays away from the
// shape is not certainly missed: where Bullet's simplex turns degenerate (it keeps the vertices of
// earlier steps) it stops at a supporting plane it has crossed, and reports a hit beside an edge.
// Every other case is Unsure and the caller asks Bullet, so the answer is always the one Bullet
// gives. Boxes are the sharp boxes Bullet's support function describes (half extents with the
// margin added); spheres and capsules are round.
#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

class RayShapes {
public:
    enum class Verdict { Miss, Hit, Unsure };

    /// How deep a segment must start or pass inside a shape for a certain verdict: twice the
    /// distance at which Bullet's cast stops iterating, so float error cannot cross it.
    static constexpr btScalar kBand = 0.02f;

    /// The segment `from`..`to` (world space) against `shape` placed at `pose`. Shapes other than a
    /// box, sphere or capsule are always Unsure.
    static Verdict Classify(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                            const btVector3& to);
};

}  // namespace Engine::PhysicsDetail
