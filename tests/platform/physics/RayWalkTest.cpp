// The broadphase walk's closest hit against Bullet's own ray test of the same world.
#include "platform/physics/RayWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace Engine::PhysicsDetail {
namespace {

/// A bare collision world: static tiles of floor that meet edge to edge, and boxes, balls and capsules about them,
/// some moved after they were added so that both of the broadphase's trees hold objects.
class RayWalkTest : public testing::Test {
protected:
    RayWalkTest() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-6, 6), size(0.2f, 1.5f);
        auto add = [&](std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(pose);
            world.addCollisionObject(object.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(object));
        };
        for (int x = -3; x < 3; ++x)
            for (int z = -3; z < 3; ++z)
                add(std::make_unique<btBoxShape>(btVector3(1, 0.5f, 1)),
                    btTransform(btQuaternion::getIdentity(), btVector3(2.f * x + 1, -0.5f, 2.f * z + 1)));
        for (int i = 0; i < 40; ++i) {
            const btTransform pose(
                btQuaternion(btVector3(spread(random), 1, spread(random)).normalized(), spread(random)),
                btVector3(spread(random), size(random), spread(random)));
            if (i % 3 == 0)
                add(std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))), pose);
            else if (i % 3 == 1) add(std::make_unique<btSphereShape>(size(random)), pose);
            else add(std::make_unique<btCapsuleShape>(size(random) / 2, size(random)), pose);
        }
        // Left alone for a few rounds, everything goes to the tree of fixed objects; those moved
        // since are in the tree of moving ones.
        for (int round = 0; round < 3; ++round) broadphase.calculateOverlappingPairs(&dispatcher);
        for (std::size_t i = objects.size() - 15; i < objects.size(); ++i) {
            btTransform pose = objects[i]->getWorldTransform();
            pose.getOrigin() += btVector3(0.3f, 0, -0.2f);
            objects[i]->setWorldTransform(pose);
            world.updateSingleAabb(objects[i].get());
        }
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

TEST_F(RayWalkTest, ClosestHitIsBulletsOwn) {
    ASSERT_NE(broadphase.m_sets[0].m_root, nullptr);
    ASSERT_NE(broadphase.m_sets[1].m_root, nullptr);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-7, 7), height(-1, 4);
    int hits = 0, several = 0;
    for (int i = 0; i < 3000; ++i) {
        btVector3 from(spread(random), height(random), spread(random)), to;
        if (i % 3 == 0) {
            // Straight down onto a seam of the floor, or a corner where four tiles meet.
            from.setX(std::round(from.x()));
            if (i % 2 == 0) from.setZ(std::round(from.z()));
            to = from - btVector3(0, 10, 0);
        } else {
            to = btVector3(spread(random), height(random), spread(random));
        }
        btCollisionWorld::ClosestRayResultCallback bullet(from, to), walked(from, to);
        world.rayTest(from, to, bullet);
        RayWalk(walked).Closest(broadphase);
        ASSERT_EQ(walked.m_collisionObject, bullet.m_collisionObject) << "ray " << i;
        if (!bullet.hasHit()) continue;
        ++hits;
        EXPECT_EQ(walked.m_closestHitFraction, bullet.m_closestHitFraction) << "ray " << i;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(walked.m_hitPointWorld[axis], bullet.m_hitPointWorld[axis]) << "ray " << i;
            EXPECT_EQ(walked.m_hitNormalWorld[axis], bullet.m_hitNormalWorld[axis]) << "ray " << i;
        }
        // Several objects hit: the closest had to be picked among them.
        btCollisionWorld::AllHitsRayResultCallback all(from, to);
        world.rayTest(from, to, all);
        several += all.m_hitFractions.size() > 1;
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(several, 300);
}

}  // namespace
}  // namespace Engine::PhysicsDetail
