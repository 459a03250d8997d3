/*
 * Runs small scenes through whole physics steps and checks where bodies end up, using raycasts to
 * ask what the world still holds at a place. Scenes stand on a ground whose top is y = 0, so a
 * unit box at rest has its centre at y = 0.5, the height most landing checks expect. The tests
 * cover scene changes, time scale, templates, layer tables, static colliders and hinge limits.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/HingeJoint.h"
#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using PhysicsWorldTest = PhysicsTest;

TEST_F(PhysicsWorldTest, PersistentObjectsShareTheWorldOfEachActiveScene) {
    GameObject* floor = Ground({10, 1, 10});
    GameObject::MarkPersistent(*floor);
    GameObject* keeper = Box("Keeper", {0, 0.5f, 0}, {});
    GameObject::MarkPersistent(*keeper);
    Box("Visitor", {3, 0.5f, 0}, {});
    SceneLoader::Register("Next", {[this] { Box("Newcomer", {-3, 3, 0}, {}); }});
    Steps(20);
    SceneLoader::Load("Next");
    EXPECT_EQ(GameObject::Find("Visitor"), nullptr);
    RaycastHit hit;
    // The ray ends at y = 5 - 4.4 = 0.6, short of the floor at 0 but below the Visitor's top at 1,
    // so only a leftover body could be hit.
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 4.4f)) << "the old scene's body left the world";
    Steps(150);
    EXPECT_NEAR(keeper->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(GameObject::Find("Newcomer")->GetTransform().Position().y, 0.5f, 0.03f)
        << "lands on the persistent floor";
    // The registered loader captures this fixture, so it must not outlive the test.
    SceneLoader::ClearRegistrations();
}

TEST_F(PhysicsWorldTest, ZeroTimeScaleStopsTheSimulation) {
    auto* body = Box("Body", {0, 5, 0}, {})->GetComponent<Rigidbody>();
    Time::SetTimeScale(0);
    Step(30);
    // Exact equality is intended: with time stopped the position must not be touched at all, not
    // even by rounding.
    EXPECT_EQ(body->GetTransform().Position().y, 5);
    Time::SetTimeScale(1);
    Steps(5);
    EXPECT_LT(body->GetTransform().Position().y, 5);
}

TEST_F(PhysicsWorldTest, CopiesOfATemplateAreBodiesOfTheirOwn) {
    GameObject* crate = GameObject::CreateTemplate("Crate");
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Ground();
    std::vector<GameObject*> copies;
    for (float x : {-3.f, 0.f, 3.f}) {
        GameObject* c = GameObject::Instantiate(*crate);
        // The heights come out as 1, 2 and 3, so the copies land at different times; the middle
        // one starts at 2, under the extra copy at 4.
        c->GetTransform().SetPosition({x, 2 + x / 3, 0});
        copies.push_back(c);
    }
    // A copy dropped onto another rests on it.
    GameObject* top = GameObject::Instantiate(*crate);
    top->GetTransform().SetPosition({0, 4, 0});
    Steps(200);
    for (GameObject* c : copies) EXPECT_NEAR(c->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(top->GetTransform().Position().y, 1.5f, 0.05f);
    EXPECT_EQ(crate->GetTransform().Position(), Vector3(0)) << "the template is not simulated";
}

TEST_F(PhysicsWorldTest, LayersNameMaskAndResetToTheBuiltIns) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ground"), 1);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Ragdoll"), 3);
    EXPECT_EQ(Layers::NameToLayer("Bots"), -1);
    Layers::SetLayerName(12, "Bots");
    // An unknown name adds no bit, so the mask is 2 | 4096 = 4098.
    EXPECT_EQ(Layers::GetMask({"Ground", "Bots", "Nowhere"}), (1u << 1) | (1u << 12));
    EXPECT_FALSE(Layers::DefaultRaycastLayers() & Layers::MaskOf(Layers::kIgnoreRaycast));
    // Out-of-range layers give an empty mask here, whereas the setters below throw for them.
    EXPECT_EQ(Layers::MaskOf(-1) | Layers::MaskOf(32), 0u);
    Layers::SetIgnoresRaycast(12, true);
    Layers::SetIgnoresRaycast(Layers::kIgnoreRaycast, false);
    EXPECT_TRUE(Layers::IgnoresRaycast(12));
    // The ignore flag has moved from the built-in layer to 12, so bit 12 is the only one cleared.
    EXPECT_EQ(Layers::DefaultRaycastLayers(), ~Layers::MaskOf(12));
    Layers::IgnoreLayerCollision(12, 3);
    // One call covers both argument orders, and layer 12 still collides with itself.
    EXPECT_FALSE(Layers::Collide(3, 12));
    EXPECT_FALSE(Layers::Collide(12, 3));
    EXPECT_TRUE(Layers::Collide(12, 12));
    EXPECT_THROW(Layers::SetLayerName(32, "Out"), ArgumentError);
    EXPECT_THROW(Layers::IgnoreLayerCollision(-1, 0), ArgumentError);
    Runtime::Reset();
    EXPECT_EQ(Layers::NameToLayer("Bots"), -1);
    EXPECT_EQ(Layers::DefaultRaycastLayers(), ~Layers::MaskOf(Layers::kIgnoreRaycast));
    EXPECT_TRUE(Layers::Collide(3, 12));
    EXPECT_FALSE(Layers::Collide(Layers::kRagdoll, Layers::kRagdoll)) << "limbs meet only through their joints";
    EXPECT_TRUE(Layers::Collide(Layers::kRagdoll, Layers::kGround));
}

TEST_F(PhysicsWorldTest, StaticsLeftAloneForManyStepsAreStillFoundWhereTheyStand) {
    // Steps refresh the bounds of awake objects only: a static object at rest is never refreshed,
    // and one moved by code is refreshed by the sync alone.
    Ground({10, 1, 10});
    GameObject* wall = StaticBox("Wall", {0, 0.5f, 3});
    Steps(50);
    auto* crate = Box("Crate", {0, 3, 0}, {})->GetComponent<Rigidbody>();
    Steps(200);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f) << "lands on a floor that sat still";
    EXPECT_TRUE(crate->IsSleeping());
    RaycastHit hit;
    // The ray covers z = 6 to 2 and meets the wall's near face at 3.5.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 6}, {0, 0, -1}, hit, 4));
    EXPECT_EQ(hit.gameObject, wall);
    wall->GetTransform().SetPosition({3, 0.5f, 0});
    Steps(50);
    // Reaching z = 3.1, the ray would cross the old face at 3.5 yet stops well before the crate at
    // the origin.
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 6}, {0, 0, -1}, hit, 2.9f)) << "the wall's old place is empty";
    ASSERT_TRUE(Physics::Raycast({3, 0.5f, 3}, {0, 0, -1}, hit, 4));
    EXPECT_EQ(hit.gameObject, wall);
    // Put in the crate's way, the wall stops it.
    crate->SetVelocity({10, 0, 0});
    Steps(50);
    // The wall's near face is at x = 2.5 and the crate's half width is 0.5, so contact holds its
    // centre near 2; 0.05 is allowed for overlap.
    EXPECT_LT(crate->GetTransform().Position().x, 2.05f);
}

TEST_F(PhysicsWorldTest, HingeKeepsItsDoorWithinTheLimits) {
    // A door hinged to the world about y may open at most 30 degrees one way.
    GameObject* door = Box("Door", {0.5f, 1, 0}, {.useGravity = false}, {1, 2, 0.1f});
    HingeJoint::Settings hinge;
    // Half the door's width from its centre at x = 0.5, which puts the hinge line at x = 0. No
    // connected body is given, so the door hangs from the world.
    hinge.joint.anchor = {-0.5f, 0, 0};
    hinge.joint.axis = {0, 1, 0};
    hinge.useLimits = true;
    hinge.minAngle = -30;
    hinge.maxAngle = 30;
    door->AddComponent<HingeJoint>(hinge);
    auto* body = door->GetComponent<Rigidbody>();
    // Unlimited, 3 rad/s over 100 steps of 0.02 s would turn the door about 344 degrees, so the
    // limit is certainly reached.
    body->SetAngularVelocity({0, 3, 0});
    Steps(100);
    const float angle = Math::Angle(door->GetTransform().Rotation(), Quaternion(1, 0, 0, 0));
    // The lower bound shows that the door really swung; the upper one leaves 3 degrees for the
    // solver to overshoot the limit.
    EXPECT_GT(angle, 20.f);
    EXPECT_LT(angle, 33.f);
    // The hinge edge stays where it was fixed.
    EXPECT_NEAR(glm::distance(door->GetTransform().TransformPoint({-0.5f, 0, 0}), Vector3(0, 1, 0)), 0, 0.02f);
    hinge.minAngle = 10;
    hinge.maxAngle = 0;
    // Reversed limits are rejected by the constructor itself, before the joint is attached to an
    // object.
    EXPECT_THROW(HingeJoint{hinge}, ArgumentError);
}

}  // namespace
}  // namespace Engine::Testing
