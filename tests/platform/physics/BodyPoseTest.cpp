#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

class BodyPoseTest : public PhysicsTest {
public:
    // For the cases' moves.
    using PhysicsTest::Box;
    using PhysicsTest::Step;
};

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

/// A body resting on the ground below a turned object that carries no body: its transform reads
/// back only within rounding of the pose the world writes to it.
struct RestingBody {
    GameObject* holder;
    Rigidbody* body;
    Vector3 rest;
};

RestingBody Rest(BodyPoseTest& test, bool kinematic = false) {
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPositionAndRotation({0.37f, 0, -1.13f}, Math::AngleAxis(23.f, Vector3(0.3f, 1, 0.1f)));
    GameObject* g = GameObject::Create("Body", holder->GetTransform());
    g->GetTransform().SetPositionAndRotation({0.37f, 0.5f, -1.13f}, Quaternion(1, 0, 0, 0));
    g->AddComponent<BoxCollider>();
    auto* body = g->AddComponent<Rigidbody>(
        Rigidbody::Settings{.isKinematic = kinematic, .interpolation = RigidbodyInterpolation::Interpolate});
    // A collider on an object of its own below the body is part of its shape, and follows its moves.
    GameObject* part = GameObject::Create("Part", g->GetTransform());
    part->GetTransform().SetLocalPosition({0, 0.75f, 0});
    part->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.25f});
    for (int i = 0; i < 400 && !body->IsSleeping() && !kinematic; ++i) test.Step(1, 1.f / 60);
    return {holder, body, body->Position()};
}

TEST_F(BodyPoseTest, ABodyAtRestBelowATurnedParentCostsTheSyncNothing) {
    Ground();
    const RestingBody r = Rest(*this);
    ASSERT_TRUE(r.body->IsSleeping());
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(Named(dt));
        for (int frame = 0; frame < 10; ++frame) {
            Step(1, dt);
            EXPECT_EQ(Physics::LastSyncVisits(), 0u) << "frame " << frame;
        }
    }
    EXPECT_NEAR(glm::distance(r.body->GetTransform().Position(), r.rest), 0, 1e-5f);
}

// A body left as it was stands where its transform was written; whatever moves it must still
// reach the transform, or the transform the body.
TEST_F(BodyPoseTest, EveryWayABodyAtRestIsMovedReachesBothSides) {
    struct Case {
        const char* name;
        bool kinematic;
        void (*move)(BodyPoseTest&, const RestingBody&);
        Vector3 offset;  // where it ends up, from where it rested; NaN: anywhere but there
    };
    const float away = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"woken by a contact", false,
         [](BodyPoseTest& t, const RestingBody& r) {
             t.Box("Hit", r.rest + Vector3(-3, 0, 0), {})->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
         },
         Vector3(away)},
        {"teleported by code while asleep",
         false,
         [](BodyPoseTest&, const RestingBody& r) { r.body->GetTransform().SetPosition(r.rest + Vector3(3, 0, 0)); },
         {3, 0, 0}},
        {"its parent moved by code",
         false,
         [](BodyPoseTest&, const RestingBody& r) {
             r.holder->GetTransform().Translate({0, 0, 2});
         },
         {0, 0, 2}},
        {"turned by code while asleep",
         false,
         [](BodyPoseTest&, const RestingBody& r) {
             r.body->GetTransform().SetRotation(Math::AngleAxis(90.f, Math::kUp));
         },
         {0, 0, 0}},
        {"switched kinematic, moved by code, switched back",
         false,
         [](BodyPoseTest& t, const RestingBody& r) {
             r.body->SetIsKinematic(true);
             t.Step(2, 1.f / 60);
             r.body->GetTransform().SetPosition(r.rest + Vector3(0, 0, -2));
             t.Step(2, 1.f / 60);
             r.body->SetIsKinematic(false);
         },
         {0, 0, -2}},
        {"kinematic, moved by code",
         true,
         [](BodyPoseTest&, const RestingBody& r) { r.body->GetTransform().SetPosition(r.rest + Vector3(2, 0, 0)); },
         {2, 0, 0}},
        {"kinematic, moved by code, then driven back",
         true,
         [](BodyPoseTest& t, const RestingBody& r) {
             r.body->MovePosition(r.rest);
             t.Step(3, 1.f / 60);
             r.body->GetTransform().SetPosition(r.rest + Vector3(2, 0, 0));
             t.Step(3, 1.f / 60);
             r.body->MovePosition(r.rest);
         },
         {0, 0, 0}},
    };
    for (float dt : {1.f / 60, 0.02f, 1.f / 144}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + Named(dt));
            GameObject* ground = Ground();
            const RestingBody r = Rest(*this, c.kinematic);
            ASSERT_TRUE(c.kinematic || r.body->IsSleeping());
            Step(5, dt);
            c.move(*this, r);
            StepSeconds(1.f, dt);
            // Until it rests again: while it moves, its drawn pose is blended a step behind.
            for (int i = 0; i < 600 && !c.kinematic && !r.body->IsSleeping(); ++i) Step(1, dt);
            ASSERT_TRUE(c.kinematic || r.body->IsSleeping());
            const Vector3 simulated = r.body->Position(), drawn = r.body->GetTransform().Position();
            EXPECT_NEAR(glm::distance(drawn, simulated), 0, 1e-4f) << "drawn where it is simulated";
            if (std::isnan(c.offset.x)) EXPECT_GT(glm::distance(simulated, r.rest), 0.5f);
            else EXPECT_NEAR(glm::distance(simulated, r.rest + c.offset), 0, 0.05f);
            // Its part goes with it.
            const Vector3 part = r.body->GetTransform().GetChild(0)->Position();
            EXPECT_NEAR(glm::distance(part, r.body->GetTransform().TransformPoint({0, 0.75f, 0})), 0, 1e-4f);
            GameObject::DestroyImmediate(r.holder);
            GameObject::DestroyImmediate(ground);
            for (GameObject* hit = GameObject::Find("Hit"); hit; hit = GameObject::Find("Hit"))
                GameObject::DestroyImmediate(hit);
        }
    }
}

// Code that writes a pose a body already holds (a runner setting its root to where it stands)
// has not moved it: bodies resting below stay asleep, and so cost the step nothing.
TEST_F(BodyPoseTest, WritingThePoseABodyHoldsLeavesItAsleep) {
    Ground();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* g = GameObject::Create("Body", holder->GetTransform());
    g->GetTransform().SetLocalPosition({0, 0.5f, 0});
    g->AddComponent<BoxCollider>();
    auto* body = g->AddComponent<Rigidbody>(Rigidbody::Settings{.interpolation = RigidbodyInterpolation::Interpolate});
    for (int i = 0; i < 400 && !body->IsSleeping(); ++i) Step(1, 1.f / 60);
    ASSERT_TRUE(body->IsSleeping());
    const Vector3 rest = body->Position();
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(Named(dt));
        for (int frame = 0; frame < 30; ++frame) {
            Transform& root = holder->GetTransform();
            root.SetPositionAndRotation(root.Position(), root.Rotation());
            Transform& own = g->GetTransform();
            own.SetPositionAndRotation(own.Position(), own.Rotation());
            Step(1, dt);
            ASSERT_TRUE(body->IsSleeping()) << "frame " << frame;
        }
    }
    EXPECT_EQ(body->Position(), rest);
}

}  // namespace
}  // namespace Engine::Testing
