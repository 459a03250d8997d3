// The closed-form ray verdicts against Bullet's own ray test, shape by shape.
#include "platform/physics/RayShapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace Engine::PhysicsDetail {
namespace {
using Verdict = RayShapes::Verdict;

btTransform Placed(btVector3 position, btVector3 axis = {0, 1, 0}, btScalar radians = 0) {
    return btTransform(btQuaternion(axis.normalized(), radians), position);
}

/// What Bullet's ray test says for the one shape, as the world's ray test asks it.
bool BulletHits(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to) {
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    object.setWorldTransform(pose);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, &object, &shape, pose, cb);
    return cb.hasHit();
}

const char* Name(Verdict v) { return v == Verdict::Hit ? "hit" : v == Verdict::Miss ? "miss" : "unsure"; }

struct Case {
    const char* what;
    btVector3 from, to;
    Verdict expected;
};

/// Each case gets its expected verdict, and a certain verdict must be Bullet's answer.
void Check(const btCollisionShape& shape, const btTransform& pose, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const btVector3 from = pose * c.from, to = pose * c.to;
        const Verdict v = RayShapes::Classify(shape, pose, from, to);
        EXPECT_STREQ(Name(v), Name(c.expected));
        if (v != Verdict::Unsure) {
            EXPECT_EQ(v == Verdict::Hit, BulletHits(shape, pose, from, to));
        }
    }
}

// Cases are in the shape's own frame; each table runs at the origin and turned and moved.
const btTransform kPoses[] = {btTransform::getIdentity(), Placed({3, -1, 40}, {1, 2, 0.5f}, 0.7f)};

TEST(RayShapesTest, BoxesAreTheirSharpExtents) {
    btBoxShape box({1, 0.5f, 2});
    for (const btTransform& pose : kPoses)
        Check(box, pose,
              {
                  {"through the top", {0, 2, 0}, {0, -2, 0}, Verdict::Hit},
                  {"ends short", {0, 2, 0}, {0, 0.6f, 0}, Verdict::Unsure},
                  {"ends at the face", {0, 2, 0}, {0, 0.505f, 0}, Verdict::Unsure},
                  {"ends just inside", {0, 2, 0}, {0, 0.45f, 0}, Verdict::Hit},
                  {"starts inside", {0, 0, 0}, {0, -3, 0}, Verdict::Miss},
                  {"starts on the face", {0, 0.51f, 0}, {0, -3, 0}, Verdict::Unsure},
                  {"grazes a side", {1.005f, 2, 0}, {1.005f, -2, 0}, Verdict::Unsure},
                  {"passes a side", {1.1f, 2, 0}, {1.1f, -2, 0}, Verdict::Unsure},
                  {"through the corner", {2, 1.5f, 3}, {0.9f, 0.4f, 1.9f}, Verdict::Hit},
                  {"past the corner", {2, 1.5f, 3}, {1.1f, 0.6f, 2.1f}, Verdict::Unsure},
                  {"along the face inside", {-3, 0.4f, 0}, {3, 0.4f, 0}, Verdict::Hit},
                  {"away from it", {0, 1, 0}, {0, 3, 0}, Verdict::Unsure},
              });
    btBoxShape thin({2, 0.01f, 2});  // thinner than the band: never certainly hit
    Check(thin, kPoses[1],
          {{"through a thin box", {0, 1, 0}, {0, -1, 0}, Verdict::Unsure},
           {"beside a thin box", {3, 1, 0}, {3, -1, 0}, Verdict::Unsure}});
}

TEST(RayShapesTest, SpheresAreRound) {
    btSphereShape sphere(0.7f);
    for (const btTransform& pose : kPoses)
        Check(sphere, pose,
              {
                  {"through the middle", {0, 2, 0}, {0, -2, 0}, Verdict::Hit},
                  {"grazes", {0.69f, 2, 0}, {0.69f, -2, 0}, Verdict::Unsure},
                  {"passes", {0.75f, 2, 0}, {0.75f, -2, 0}, Verdict::Unsure},
                  {"within the box, off the ball", {0.6f, 2, 0.6f}, {0.6f, -2, 0.6f}, Verdict::Unsure},
                  {"starts inside", {0, 0, 0}, {0, 3, 0}, Verdict::Miss},
                  {"ends short", {0, 2, 0}, {0, 0.8f, 0}, Verdict::Unsure},
                  {"ends inside", {0, 2, 0}, {0, 0.6f, 0}, Verdict::Hit},
              });
}

TEST(RayShapesTest, CapsulesAreRoundAlongTheirAxis) {
    const std::unique_ptr<btCapsuleShape> capsules[] = {std::make_unique<btCapsuleShapeX>(0.4f, 1.2f),
                                                        std::make_unique<btCapsuleShape>(0.4f, 1.2f),
                                                        std::make_unique<btCapsuleShapeZ>(0.4f, 1.2f)};
    for (const auto& capsule : capsules) {
        SCOPED_TRACE("axis " + std::to_string(capsule->getUpAxis()));
        // The axis in the cases' frame: turn +y onto it.
        const int axis = capsule->getUpAxis();
        btVector3 along(0, 0, 0), across(0, 0, 0);
        along[axis] = 1;
        across[(axis + 1) % 3] = 1;
        for (const btTransform& pose : kPoses)
            Check(*capsule, pose,
                  {
                      {"across the middle", across * 2, across * -2, Verdict::Hit},
                      {"across near an end", across * 2 + along * 0.9f, across * -2 + along * 0.9f, Verdict::Hit},
                      {"across past an end", across * 2 + along * 1.05f, across * -2 + along * 1.05f, Verdict::Unsure},
                      {"into an end cap", along * 3, along * 0.9f, Verdict::Hit},
                      {"starts inside", along * 0.7f, along * 0.7f - across * 0.3f, Verdict::Miss},
                      {"starts in an end cap", along * 0.85f, along * 0.85f + across * 2, Verdict::Miss},
                      {"along the side", across * 0.39f + along * 3, across * 0.39f - along * 3, Verdict::Unsure},
                      {"beside it", across * 0.45f + along * 3, across * 0.45f - along * 3, Verdict::Unsure},
                      {"along the axis", along * 3, along * -3, Verdict::Hit},
                  });
    }
}

// Why a segment that stays away from a shape is not a certain miss: Bullet reports this one, which
// passes 0.06 from an edge, as a hit on the face beside it.
TEST(RayShapesTest, BulletMayHitBesideAnEdge) {
    btBoxShape box({0.6f, 0.3f, 1.1f});
    const btVector3 from(-1.0435090065002441f, 0.31977939605712891f, -1.2244231700897217f);
    const btVector3 to(0.40571761131286621f, -2.088991641998291f, 1.2956149578094482f);
    EXPECT_EQ(RayShapes::Classify(box, btTransform::getIdentity(), from, to), Verdict::Unsure);
    EXPECT_TRUE(BulletHits(box, btTransform::getIdentity(), from, to));
}

TEST(RayShapesTest, OtherShapesAreLeftToBullet) {
    btCylinderShape cylinder({1, 1, 1});
    EXPECT_EQ(RayShapes::Classify(cylinder, btTransform::getIdentity(), {0, 3, 0}, {0, -3, 0}), Verdict::Unsure);
}

/// Random segments about each shape, many near its surface or edges: every certain verdict is Bullet's.
TEST(RayShapesTest, CertainVerdictsAgreeWithBulletEverywhere) {
    btBoxShape box({0.6f, 0.3f, 1.1f});
    btSphereShape sphere(0.5f);
    btCapsuleShape capsule(0.35f, 1.1f);
    btCapsuleShapeZ lying(0.25f, 0.4f);
    const btCollisionShape* shapes[] = {&box, &sphere, &capsule, &lying};
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> coordinate(-2, 2), length(0.05f, 4);
    auto point = [&] { return btVector3(coordinate(random), coordinate(random), coordinate(random)); };
    for (const btCollisionShape* shape : shapes)
        for (const btTransform& pose : kPoses) {
            int certain = 0;
            constexpr int kRays = 4000;
            for (int i = 0; i < kRays; ++i) {
                btVector3 from = point(), direction = point();
                if (direction.length2() < 1e-4f) continue;
                // Half the rays aim into the shape, so many enter it or end or pass near its surface.
                if (i % 2) direction = point() * 0.1f - from;
                const btVector3 to = from + direction.normalized() * length(random);
                const Verdict v = RayShapes::Classify(*shape, pose, pose * from, pose * to);
                if (v == Verdict::Unsure) continue;
                ++certain;
                ASSERT_EQ(v == Verdict::Hit, BulletHits(*shape, pose, pose * from, pose * to))
                    << shape->getName() << " ray " << i << " from " << from.x() << "," << from.y() << "," << from.z()
                    << " to " << to.x() << "," << to.y() << "," << to.z();
            }
            // Bullet is left the rays that come near the surface and those that pass by.
            EXPECT_GT(certain, kRays / 4) << shape->getName() << " " << certain;
        }
}

}  // namespace
}  // namespace Engine::PhysicsDetail
