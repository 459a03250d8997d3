#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using BodyPoseTest = PhysicsTest;

// Frame times around the physics step: several frames per step, exactly one, and fewer.
const float kFrameTimes[] = {1.f / 30, 1.f / 50, 1.f / 60, 1.f / 144, 0.02f};

std::string Named(float dt) { return "frame time " + std::to_string(dt); }

/// Moves its body forward and turns it a little in every physics step, as a steered runner does.
class Walker : public Component {
    ENGINE_COMPONENT(Walker)
public:
    void OnPhysicsStep() override {
        Transform& t = GetTransform();
        t.SetRotation(Math::AngleAxis(1.f, Math::kUp) * t.Rotation());
        if (move) GetComponent<Rigidbody>()->MovePosition(GetComponent<Rigidbody>()->Position() + Vector3(0, 0, 0.1f));
    }
    bool move = true;
};

TEST_F(BodyPoseTest, ABodySwitchedToKinematicStaysWhereItIs) {
    Physics::SetGravity(Vector3(0));
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(Named(dt));
        auto* body =
            Box("Body", {0, 0, 0}, {.interpolation = RigidbodyInterpolation::Interpolate})->GetComponent<Rigidbody>();
        body->SetVelocity({0, 0, 10});
        StepSeconds(0.5f, dt);
        const float reached = body->Position().z;
        ASSERT_GT(reached, 4.5f);
        body->SetIsKinematic(true);
        for (int i = 0; i < 20; ++i) {
            Step(1, dt);
            ASSERT_NEAR(body->GetTransform().Position().z, reached, 0.21f) << "drawn, frame " << i;
            ASSERT_NEAR(body->Position().z, reached, 1e-4f) << "simulated, frame " << i;
        }
        // And back: the body goes on from there, at rest.
        body->SetIsKinematic(false);
        for (int i = 0; i < 20; ++i) {
            Step(1, dt);
            ASSERT_NEAR(body->GetTransform().Position().z, reached, 0.21f) << "drawn, frame " << i;
            ASSERT_NEAR(body->Position().z, reached, 1e-4f) << "simulated, frame " << i;
        }
        GameObject::DestroyImmediate(&body->GetGameObject());
    }
}

TEST_F(BodyPoseTest, AKinematicBodyCarriedAwaySwitchedToDynamicIsDrawnWhereItIs) {
    Physics::SetGravity(Vector3(0));
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(Named(dt));
        GameObject* carrier = GameObject::Create("Carrier");
        auto* limb = Box("Limb", {0, 0, 0}, {.isKinematic = true, .interpolation = RigidbodyInterpolation::Interpolate})
                         ->GetComponent<Rigidbody>();
        limb->GetTransform().SetParent(&carrier->GetTransform());
        for (int i = 0; i < 50; ++i) {
            carrier->GetTransform().Translate({0, 0, 0.1f});
            Step(1, dt);
        }
        limb->SetIsKinematic(false);
        for (int i = 0; i < 20; ++i) {
            Step(1, dt);
            ASSERT_NEAR(limb->GetTransform().Position().z, 5.f, 1e-3f) << "frame " << i;
        }
        GameObject::DestroyImmediate(carrier);
    }
}

TEST_F(BodyPoseTest, ABodySwitchedToDynamicIsBlendedBetweenStepsFromThen) {
    Physics::SetGravity(Vector3(0));
    auto* body = Box("Body", {0, 0, 0}, {.isKinematic = true, .interpolation = RigidbodyInterpolation::Interpolate})
                     ->GetComponent<Rigidbody>();
    Step(10, 1.f / 144);
    body->SetIsKinematic(false);
    Step(1, 1.f / 144);
    body->SetVelocity({0, 0, 5});
    int blended = 0;  // frames without a step in which the drawn body still moved on
    for (int frame = 0; frame < 30; ++frame) {
        const float simulated = body->Position().z, drawn = body->GetTransform().Position().z;
        Step(1, 1.f / 144);
        const float nowDrawn = body->GetTransform().Position().z;
        if (body->Position().z == simulated && nowDrawn > drawn) ++blended;
        ASSERT_LE(nowDrawn, body->Position().z + 1e-4f) << "drawn ahead of the simulation, frame " << frame;
    }
    EXPECT_GT(blended, 10);
}

TEST_F(BodyPoseTest, TurningADynamicBodyByCodeKeepsItsMotionAndItsInterpolation) {
    Physics::SetGravity(Vector3(0));
    for (bool move : {true, false}) {
        for (float dt : kFrameTimes) {
            SCOPED_TRACE(Named(dt) + (move ? ", moved each step" : ", by its velocity"));
            auto* body = Box("Body", {0, 0, 0}, {.interpolation = RigidbodyInterpolation::Interpolate})
                             ->GetComponent<Rigidbody>();
            body->GetGameObject().AddComponent<Walker>()->move = move;
            if (!move) body->SetVelocity({0, 0, 5});
            // 50 steps of 0.1 forward, one degree of turn each.
            const float start = Time::Now();
            while (Time::Now() - start < 1.f - 1e-4f) {
                Step(1, dt);
                // Drawn at most one step behind the simulation.
                ASSERT_LT(body->Position().z - body->GetTransform().Position().z, 0.11f)
                    << "at " << Time::Now() - start;
            }
            EXPECT_NEAR(body->Position().z, 5.f, 0.15f);
            EXPECT_NEAR(body->GetTransform().Position().z, 5.f, 0.15f);
            EXPECT_NEAR(Math::Angle(body->Rotation(), Quaternion(1, 0, 0, 0)), 50.f, 1.5f);
            GameObject::DestroyImmediate(&body->GetGameObject());
        }
    }
}

// The world writes parents before their children: a parent written after its child would carry
// the child off the pose just written to it.
TEST_F(BodyPoseTest, NestedBodiesAreWrittenBackParentsFirst) {
    struct Case {
        const char* name;
        bool parentKinematic;  // driven by MovePosition; the other one of the two is dynamic
    };
    for (const Case& c :
         {Case{"kinematic parent, dynamic child", true}, Case{"dynamic parent, kinematic child", false}}) {
        SCOPED_TRACE(c.name);
        Physics::SetGravity(c.parentKinematic ? Vector3(0) : Vector3(0, -9.81f, 0));
        auto* parent = Box("Parent", {0, 0, 0}, {.isKinematic = c.parentKinematic})->GetComponent<Rigidbody>();
        GameObject* child = GameObject::Create("Child", parent->GetTransform());
        child->GetTransform().SetLocalPosition({0, 5, 0});
        child->AddComponent<BoxCollider>();
        auto* childBody = child->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = !c.parentKinematic});
        if (c.parentKinematic) childBody->SetVelocity({0, 0, 1});
        for (int i = 1; i <= 10; ++i) {
            if (c.parentKinematic) parent->MovePosition({0.1f * static_cast<float>(i), 0, 0});
            else childBody->MovePosition({3, 5, 0});
            Steps(1);
        }
        const Vector3 expected = c.parentKinematic ? Vector3(0, 5, 0.2f) : Vector3(3, 5, 0);
        EXPECT_NEAR(glm::distance(child->GetTransform().Position(), expected), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(childBody->Position(), expected), 0, 1e-3f);
        EXPECT_GT(glm::distance(parent->GetTransform().Position(), Vector3(0)), 0.1f);  // the parent did move
        GameObject::DestroyImmediate(&parent->GetGameObject());
    }
}

}  // namespace
}  // namespace Engine::Testing
