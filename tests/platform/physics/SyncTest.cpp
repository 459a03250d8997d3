#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

class SyncTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::SetGravity(Vector3(0));
        // A crowd beside the ray's path, which nothing moves.
        for (int i = 0; i < 100; ++i) {
            StaticBox("Static", {5 + i % 10, 0, i / 10});
            Box("Body", {-5 - i % 10, 0, i / 10}, {.isKinematic = true});
        }
        mover = Box("Mover", {0, 20, 5}, {.isKinematic = true});
        GameObject* arm = GameObject::Create("Arm", mover->GetTransform());
        arm->GetTransform().SetLocalPosition({0, 10, 0});
        arm->AddComponent<BoxCollider>();
        Steps(2);
    }
    static std::string Hit() {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100) ? hit.gameObject->Name() : "";
    }
    GameObject* mover = nullptr;
};

TEST_F(SyncTest, QueriesInAnUnmovedWorldVisitNothing) {
    EXPECT_EQ(Hit(), "");
    EXPECT_EQ(Hit(), "");
    EXPECT_EQ(Physics::LastSyncVisits(), 0u);
    Steps(1);
    EXPECT_EQ(Hit(), "");
    EXPECT_EQ(Physics::LastSyncVisits(), 0u) << "a step of a world at rest moves nothing";
}

TEST_F(SyncTest, WhatCodeChangedIsSeenByTheNextRayAtTheCostOfWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(GameObject& mover)> change;
        const char* hit;
        std::size_t visits;  // the body and its colliders, or the one collider
    };
    const Case cases[] = {
        {"body moved", [](GameObject& m) { m.GetTransform().SetPosition({0, 0, 5}); }, "Mover", 3},
        {"collider below the body moved", [](GameObject& m) { m.GetTransform().GetChild(0)->SetPosition({0, 0, 4}); }, "Arm", 1},
        {"layer changed", [](GameObject& m) {
             m.GetTransform().SetPosition({0, 0, 5});
             Hit();
             m.SetLayer(Layers::kIgnoreRaycast);
         }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*mover);
        EXPECT_EQ(Hit(), c.hit);
        EXPECT_EQ(Physics::LastSyncVisits(), c.visits);
        EXPECT_EQ(Hit(), c.hit);
        EXPECT_EQ(Physics::LastSyncVisits(), 0u);
        mover->SetLayer(Layers::kDefault);
        mover->GetTransform().SetPosition({0, 20, 5});
        mover->GetTransform().GetChild(0)->SetLocalPosition({0, 10, 0});
        Steps(1);
    }
}

TEST_F(SyncTest, ALimbThatTouchesNothingCostsTheSyncNothingAndComesInWhereItIs) {
    // A limb carried by the animation: kinematic, detecting nothing, with a child collider.
    GameObject* limb = Box("Limb", {0, 30, 5}, {.isKinematic = true, .detectCollisions = false});
    GameObject* hand = GameObject::Create("Hand", limb->GetTransform());
    hand->GetTransform().SetLocalPosition({0, 0, 3});
    hand->AddComponent<BoxCollider>();
    auto* body = limb->GetComponent<Rigidbody>();
    Steps(2);
    for (int frame = 0; frame < 3; ++frame) {
        limb->GetTransform().SetPosition({0, 40 + frame, 5});
        hand->GetTransform().SetLocalPosition({0, 0, 3 + frame});
        EXPECT_EQ(Hit(), "");
        EXPECT_EQ(Physics::LastSyncVisits(), 0u) << "frame " << frame;
        Steps(1);
    }
    // Carried across the ray's path, then freed: it comes in where it is now, in the shape it has
    // now, and the ray sees it there at once.
    limb->GetTransform().SetPosition({0, 0, 5});
    hand->GetTransform().SetLocalPosition({0, 0, -3});
    body->SetDetectCollisions(true);
    EXPECT_EQ(Hit(), "Hand");
    EXPECT_EQ(body->Position(), Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f) << "the hand's place below the limb is the one it has now";
}

}  // namespace
}  // namespace Engine::Testing
