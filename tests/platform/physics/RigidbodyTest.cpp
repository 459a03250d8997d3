/*
 * Runs bodies through the simulation and checks where they end up: falling and coming to rest,
 * being moved by code, forces and masses, compound colliders, and the blending of drawn poses
 * between steps. Each test builds its scene with the fixture's helpers, advances it with Steps, or
 * with Step for frames of a chosen length, and then compares the Transform with the Rigidbody. The
 * two are kept apart on purpose: Rigidbody::Position is the simulation's pose, while an
 * interpolated body's Transform shows a blend that lags behind it. Expected values follow from a
 * step of 0.02 s, and gravity is switched off where motion must be exact.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using RigidbodyTest = PhysicsTest;

// One kind of collider and the height at which its object should come to rest. The height is that
// of the object's origin above the ground, so it equals half the collider's extent along y.
struct RestCase {
    const char* name;
    std::function<void(GameObject&)> addCollider;
    float restHeight;
};

TEST_F(RigidbodyTest, BodiesFallOntoGroundAndComeToRest) {
    const RestCase cases[] = {
        {"box", [](GameObject& g) { g.AddComponent<BoxCollider>(); }, 0.5f},
        {"sphere", [](GameObject& g) { g.AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.4f}); },
         0.4f},
        {"capsule",
         [](GameObject& g) {
             // Direction 2 lays the capsule on its side, so it rests on its radius of 0.3 and its
             // height of 1.6 plays no part.
             g.AddComponent<CapsuleCollider>(CapsuleCollider::Settings{.radius = 0.3f, .height = 1.6f, .direction = 2});
         },
         0.3f},
        {"scaled box",
         [](GameObject& g) {
             // A scale of 2 along y doubles the unit box, so its centre rests at 1 and not at 0.5.
             g.GetTransform().SetLocalScale({1, 2, 1});
             g.AddComponent<BoxCollider>();
         },
         1.f},
    };
    Ground();
    std::vector<Rigidbody*> bodies;
    float x = -6;
    for (const RestCase& c : cases) {
        GameObject* g = GameObject::Create(c.name);
        // The bodies start at x = -3, 0, 3 and 6, far enough apart not to touch one another.
        g->GetTransform().SetPosition({x += 3, 4, 0});
        c.addCollider(*g);
        bodies.push_back(g->AddComponent<Rigidbody>());
    }
    // Ten steps are 0.2 s, long enough to gain speed but too short to reach the ground from y = 4.
    Steps(10);
    for (Rigidbody* b : bodies) EXPECT_LT(b->Velocity().y, -1.f) << b->GetGameObject().Name() << " falls";
    // Another 5 s for landing, settling and falling asleep. Sleep is checked below along with
    // height and speed, as a body that keeps jittering could pass those two alone.
    Steps(250);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Transform& t = bodies[i]->GetTransform();
        EXPECT_NEAR(t.Position().y, cases[i].restHeight, 0.03f);
        EXPECT_LT(glm::length(bodies[i]->Velocity()), 0.05f);
        EXPECT_TRUE(bodies[i]->IsSleeping());
    }
}

TEST_F(RigidbodyTest, RestsOnTriangleMeshGround) {
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshFilter>(std::make_shared<Mesh>(Mesh::Plane({20, 20})));
    // The collider is given no mesh of its own and has to take the one from the MeshFilter added
    // before it.
    floor->AddComponent<MeshCollider>();
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({0.3f, 3, -0.2f});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    Steps(200);
    // The default sphere has a radius of 0.5, so its centre rests at that height above the plane
    // at y = 0.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, DynamicMeshColliderUsesItsConvexHullAndSaysSoOnce) {
    Ground();
    GameObject* rock = GameObject::Create("Rock");
    rock->GetTransform().SetPosition({0, 3, 0});
    rock->AddComponent<MeshFilter>(std::make_shared<Mesh>(Mesh::Pyramid({1, 1, 1})));
    rock->AddComponent<MeshCollider>();
    // The Rigidbody makes the mesh collider part of a dynamic body, which is what calls for the
    // convex hull and the warning.
    rock->AddComponent<Rigidbody>();
    Steps(200);
    EXPECT_NEAR(rock->GetTransform().Position().y, 0, 0.05f) << "stands on its base";
    // Exactly one line after 200 steps: the warning must not repeat with each step, and it must
    // name the object so that it can be found.
    ASSERT_EQ(LinesOf(LogType::Warning).size(), 1u);
    EXPECT_NE(LinesOf(LogType::Warning)[0].find("Rock"), std::string::npos);
}

// A runner is a dynamic capsule that code moves forward every step; it must glide over the seams
// between ground pieces, boxes or one triangle mesh, without sinking or hopping.
TEST_F(RigidbodyTest, CapsuleRunnerMovedEveryStepStaysOnTopOfTheGround) {
    for (bool meshGround : {false, true}) {
        SCOPED_TRACE(meshGround ? "mesh ground" : "box chunks");
        // Clears the scene of the round before, so that the mesh ground isn't laid over the box
        // chunks.
        Runtime::Reset();
        if (meshGround) {
            GameObject* floor = GameObject::Create("Floor");
            // The plane is 80 long and centred at z = 30, so it spans -10 to 70 and covers the
            // whole run from z = -2 to 48.
            floor->GetTransform().SetPosition({0, 0, 30});
            floor->AddComponent<MeshCollider>(
                MeshCollider::Settings{.mesh = std::make_shared<Mesh>(Mesh::Plane({10, 80}))});
        } else {
            // Chunks of length 10 at every 10 units meet edge to edge at z = 5, 15, 25, 35 and 45,
            // all of which the runner crosses. Their tops are at y = 0.
            for (int i = 0; i < 6; ++i) StaticBox("Chunk", {0, -0.5f, i * 10.f}, {10, 1, 10});
        }
        GameObject* runner = GameObject::Create("Runner");
        // The capsule's centre is 1 above the object and half its height is 1, so the object's
        // origin is at the runner's feet and should stay near y = 0.
        runner->GetTransform().SetPosition({0, 1.0f, -2});
        runner->AddComponent<CapsuleCollider>(
            CapsuleCollider::Settings{.center = {0, 1, 0}, .radius = 0.4f, .height = 2});
        auto* body =
            runner->AddComponent<Rigidbody>(Rigidbody::Settings{.constraints = RigidbodyConstraints::FreezeRotation});
        // Half a second to drop the 1 unit onto the ground, so that the fall doesn't count in the
        // heights measured below.
        Steps(25);
        float lowest = 10, highest = -10;
        for (int i = 0; i < 250; ++i) {
            // 250 moves of 0.2 make 50 units, from z = -2 to about 48. The target is built on the
            // body's current position, so y stays with the simulation.
            body->MovePosition(body->Position() + Vector3(0, 0, 0.2f));
            Steps(1);
            // The height is read after each step, since a hop at a seam may last only a few steps
            // and be gone by the end of the run.
            const float y = runner->GetTransform().Position().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        EXPECT_GT(runner->GetTransform().Position().z, 45.f);
        EXPECT_GT(lowest, -0.06f) << "resting penetration only";
        // The upper bound is tight because catching on a seam shows as a small jump.
        EXPECT_LT(highest, 0.03f);
    }
}

TEST_F(RigidbodyTest, KinematicBodyMovedByCodePushesDynamicBody) {
    Ground();
    // The pusher's front face starts at x = -1.5 and the crate's back face at -0.5, so the first
    // 20 moves of 0.05 only close the gap and the other 40 push.
    auto* pusher = Box("Pusher", {-2, 0.5f, 0}, {.isKinematic = true}, {1, 1, 3})->GetComponent<Rigidbody>();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {.mass = 1});
    Steps(5);
    for (int i = 0; i < 60; ++i) {
        pusher->MovePosition(pusher->Position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    // The pusher travelled 3 units from x = -2; the crate stays ahead of it.
    EXPECT_NEAR(pusher->GetTransform().Position().x, 1.f, 1e-4f);
    // With the pusher at x = 1 its face is at 1.5, so a crate of half width 0.5 must be at 2 or
    // beyond. The 0.1 below that allows for slight overlap in the contact.
    EXPECT_GT(crate->GetTransform().Position().x, 1.9f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.1f);

    // Moving the kinematic body's transform drives it the same way.
    for (int i = 0; i < 40; ++i) {
        // 40 moves of 0.05 take the pusher from 1 to 3 and its face to 3.5, so the crate must be
        // near 4 or beyond.
        pusher->GetTransform().Translate({0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(crate->GetTransform().Position().x, 3.9f);
}

TEST_F(RigidbodyTest, MovePositionOnDynamicBodyKeepsGravityActing) {
    auto* body = Box("Body", {0, 10, 0}, {})->GetComponent<Rigidbody>();
    Steps(1);
    const float y0 = body->GetTransform().Position().y;
    for (int i = 0; i < 20; ++i) {
        // Each move starts from the position the last step reached, so the fall so far is kept.
        // The body must drift 2 units in x while its downward speed goes on growing, which it
        // wouldn't if a move reset the velocity.
        body->MovePosition(body->Position() + Vector3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(body->GetTransform().Position().x, 2.f, 1e-4f);
    EXPECT_LT(body->GetTransform().Position().y, y0 - 0.3f);
    EXPECT_LT(body->Velocity().y, -3.f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        Vector3 expected;
    };
    const Case cases[] = {
        {ForceMode::Impulse, {0, 0, 2}},         // 4 / mass 2
        {ForceMode::VelocityChange, {0, 0, 4}},  // whatever the mass
    };
    // Without gravity the velocity after AddForce is all there is, so it can be compared as a
    // whole vector.
    Physics::SetGravity(Vector3(0));
    for (const Case& c : cases) {
        auto* body = Box("Body", {0, 5, 0}, {.mass = 2})->GetComponent<Rigidbody>();
        body->AddForce({0, 0, 4}, c.mode);
        // Both modes change the velocity at once, before any step has run.
        EXPECT_NEAR(glm::distance(body->Velocity(), c.expected), 0, 1e-4f);
        Steps(10);
        // Ten steps are 0.2 s, so the impulse's 2 units per second give z = 0.4 and the velocity
        // change's 4 give 0.8.
        EXPECT_NEAR(body->GetTransform().Position().z, c.expected.z * 0.2f, 1e-3f);
        // The next body is created at the same place, and the two would collide if this one
        // stayed.
        GameObject::DestroyImmediate(&body->GetGameObject());
    }
    // A force acts over one step: 10 N on 2 kg for 0.02 s.
    auto* body = Box("Body", {0, 5, 0}, {.mass = 2})->GetComponent<Rigidbody>();
    // Without a mode the force is spread over time: 10 / 2 * 0.02 = 0.1. It is used up by one
    // step, so the second step below must leave the velocity at 0.1 and not raise it to 0.2.
    body->AddForce({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-4f);
}

// A zero mass would make the simulation treat a dynamic body as static.
TEST_F(RigidbodyTest, MassesBelowTheLeastCountAsTheLeast) {
    // Zero, a negative mass, and one that is positive but a tenth of the least: all three must be
    // raised to the least.
    for (float mass : {0.f, -1.f, Rigidbody::kMinMass / 10}) {
        SCOPED_TRACE(mass);
        auto* body = Box("Body", {0, 5, 0}, {})->GetComponent<Rigidbody>();
        body->SetMass(mass);
        EXPECT_EQ(body->Mass(), Rigidbody::kMinMass);
        GameObject::DestroyImmediate(&body->GetGameObject());
    }
    Physics::SetGravity(Vector3(0));
    // Here the mass comes in through the settings and not through SetMass, and that way in needs
    // the same limit. A body taken as static wouldn't move at all.
    auto* weightless = Box("Weightless", {0, 5, 0}, {.mass = 0})->GetComponent<Rigidbody>();
    weightless->AddForce({0, 0, 50}, ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(weightless->Velocity().z, 1.f, 1e-3f) << "50 per second squared for 0.02 s, as on any mass";
}

TEST_F(RigidbodyTest, SwitchesChangeHowTheBodyTakesPart) {
    Ground();
    // One body for each switch, 3 units apart, all starting at y = 3 so that the one that falls
    // stands out.
    auto* floating = Box("NoGravity", {-3, 3, 0}, {.useGravity = false})->GetComponent<Rigidbody>();
    auto* ghost = Box("NoCollisions", {0, 3, 0}, {.detectCollisions = false})->GetComponent<Rigidbody>();
    auto* held = Box("Kinematic", {3, 3, 0}, {.isKinematic = true})->GetComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(floating->GetTransform().Position().y, 3, 1e-4f);
    EXPECT_LT(ghost->GetTransform().Position().y, -3.f) << "falls through the ground";
    EXPECT_NEAR(held->GetTransform().Position().y, 3, 1e-4f);

    // Each switch is now flipped on a living body, which must then behave like an ordinary one and
    // land on the ground.
    floating->SetUseGravity(true);
    held->SetIsKinematic(false);
    ghost->SetDetectCollisions(true);
    // The ghost is far below the ground by now, and turning collisions on wouldn't lift it. It is
    // put back above the ground, where it has to land like the others.
    ghost->GetTransform().SetPosition({0, 3, 0});
    Steps(150);
    EXPECT_NEAR(floating->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(held->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ghost->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    Physics::SetGravity(Vector3(0));
    auto* body = Box("Body", {0, 0, 0}, {})->GetComponent<Rigidbody>();
    body->SetVelocity({1, 0, 0});
    Steps(5);
    // Five steps have carried the body to x = 0.1. Setting the transform discards that, and the
    // Rigidbody has to report the new place at once, before the next step.
    body->GetTransform().SetPosition({0, 20, 0});
    EXPECT_NEAR(glm::distance(body->Position(), Vector3(0, 20, 0)), 0, 1e-5f);
    Steps(1);
    // One step at 1 unit per second from the new place gives x = 0.02. A lost velocity would leave
    // 0, a teleport that was ignored y = 0.
    EXPECT_NEAR(glm::distance(body->GetTransform().Position(), Vector3(0.02f, 20, 0)), 0, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 1, 1e-4f);
}

TEST_F(RigidbodyTest, SmallTurnsOfTheTransformReachTheBody) {
    Physics::SetGravity(Vector3(0));
    // Kinematic and dynamic bodies are both tried, as each has to follow turns made through the
    // transform.
    for (Rigidbody::Settings settings : {Rigidbody::Settings{}, Rigidbody::Settings{.isKinematic = true}}) {
        SCOPED_TRACE(settings.isKinematic ? "kinematic" : "dynamic");
        auto* body = Box("Body", {0, 0, 0}, settings)->GetComponent<Rigidbody>();
        // A steering runner turns by fractions of a degree per step.
        for (int i = 1; i <= 10; ++i) {
            body->GetTransform().SetEulerAngles({0, 0.05f * static_cast<float>(i), 0});
            Steps(1);
        }
        // The last angle set is 10 * 0.05 = 0.5 degrees. If turns this small were taken for no
        // change, the body would lag behind or not turn at all.
        EXPECT_NEAR(glm::degrees(glm::eulerAngles(body->Rotation()).y), 0.5f, 1e-3f);
        GameObject::DestroyImmediate(&body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, CollidersOnChildrenFormOneCompoundBody) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform().SetPosition({0, 3, 0});
    // The body is added before the wheels exist, so colliders that appear later on children have
    // to join it.
    auto* body = cart->AddComponent<Rigidbody>();
    for (float x : {-1.f, 1.f}) {
        GameObject* wheel = GameObject::Create("Wheel", cart->GetTransform());
        // The wheels hang 1 below the cart and are 0.5 in size, so their bottoms are at 1 + 0.25 =
        // 1.25 below its origin.
        wheel->GetTransform().SetLocalPosition({x, -1, 0});
        wheel->AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(0.5f)});
    }
    Steps(200);
    // The wheels' bottoms rest on the ground: the cart's origin stands 1.25 above it, level.
    EXPECT_NEAR(cart->GetTransform().Position().y, 1.25f, 0.03f);
    EXPECT_LT(Math::Angle(cart->GetTransform().Rotation(), Quaternion(1, 0, 0, 0)), 1.f);
    EXPECT_EQ(cart->GetTransform().GetChild(0)->GetGameObject().GetComponent<BoxCollider>()->AttachedRigidbody(), body);

    // Without the body the wheels become static colliders where they stand.
    GameObject::DestroyImmediate(body);
    auto* dropped = Box("Dropped", {1, 3, 0}, {}, Vector3(0.5f));
    Steps(150);
    // The wheel at x = 1 rests on the ground and is 0.5 high, and the dropped box adds half its
    // own 0.5: 0.75. On the bare ground it would rest at 0.25.
    EXPECT_NEAR(dropped->GetTransform().Position().y, 0.75f, 0.03f);
}

TEST_F(RigidbodyTest, InterpolationBlendsFramesBetweenSteps) {
    Physics::SetGravity(Vector3(0));
    auto* smooth =
        Box("Smooth", {0, 0, 0}, {.interpolation = RigidbodyInterpolation::Interpolate})->GetComponent<Rigidbody>();
    auto* plain = Box("Plain", {0, 5, 0}, {})->GetComponent<Rigidbody>();
    smooth->SetVelocity({1, 0, 0});
    plain->SetVelocity({1, 0, 0});
    // Frames show the pose one step behind, blended by how far time has run into the next step.
    Step(1, 0.02f);
    EXPECT_NEAR(smooth->GetTransform().Position().x, 0.f, 1e-5f);
    // Time is now half way into the next step, so the frame shows the middle between the poses at
    // x = 0 and 0.02.
    Step(1, 0.01f);
    EXPECT_NEAR(smooth->GetTransform().Position().x, 0.01f, 1e-5f);
    EXPECT_NEAR(smooth->Position().x, 0.02f, 1e-5f) << "the simulation pose is not blended";
    // This completes the second step. The simulation is at x = 0.04, which the plain body shows,
    // while the smooth one shows the pose before it, 0.02.
    Step(1, 0.01f);
    EXPECT_NEAR(smooth->GetTransform().Position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(plain->GetTransform().Position().x, 0.04f, 1e-5f);
}

TEST_F(RigidbodyTest, InterpolationSwitchedWhileMovingTakesEffectAtTheNextFrame) {
    Physics::SetGravity(Vector3(0));
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        using I = RigidbodyInterpolation;
        // The body starts in the opposite mode, so the switch happens with the body already in
        // motion.
        auto* body =
            Box("Body", {0, 0, 0}, {.interpolation = on ? I::None : I::Interpolate})->GetComponent<Rigidbody>();
        body->SetVelocity({1, 0, 0});
        Step(2, 0.02f);
        body->SetInterpolation(on ? I::Interpolate : I::None);
        Step(1, 0.02f);
        Step(1, 0.01f);  // half way to the next step: a blend is half a step behind
        // At 1 unit per second half a step is 0.01, the distance a blended transform is behind the
        // body. Without blending the two must agree.
        EXPECT_NEAR(body->GetTransform().Position().x, body->Position().x - (on ? 0.01f : 0.f), 1e-5f);
        GameObject::DestroyImmediate(&body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, ABlendedBodyAtRestStandsExactlyWhereItIsAndIsNotWrittenAgain) {
    Ground();
    GameObject* g = Box("Smooth", {0, 2, 0}, {.interpolation = RigidbodyInterpolation::Interpolate});
    GameObject* look = GameObject::Create("Look", g->GetTransform());
    auto* body = g->GetComponent<Rigidbody>();
    Transform& child = look->GetTransform();
    // Frames of 0.013 s don't divide the step of 0.02 s, so they end at changing points between
    // steps and a blend is really needed. The loop gives up after 300 frames, and the assertion
    // below reports that.
    for (int i = 0; i < 300 && !body->IsSleeping(); ++i) Step(1, 0.013f);
    ASSERT_TRUE(body->IsSleeping());
    // Two more frames are 0.026 s, longer than one step, so the blend has time to reach the
    // resting pose.
    Step(2, 0.013f);
    EXPECT_EQ(g->GetTransform().Position(), body->Position()) << "drawn at its resting pose, not a blend near it";
    // The child is never moved itself, so its flag can only be set by a write to the parent's
    // transform above it.
    child.ClearChanged();
    Step(10, 0.013f);
    EXPECT_FALSE(child.HasChanged()) << "a resting body's transform is left alone, and so is everything below it";
    body->SetVelocity({1, 0, 0});
    Step(3, 0.013f);
    EXPECT_TRUE(child.HasChanged()) << "moving again, it is blended again";
    EXPECT_GT(g->GetTransform().Position().x, 0.f);
}

TEST_F(RigidbodyTest, ABlendedBodyWokenAndAtRestAgainStandsExactlyWhereItRestsNow) {
    Ground();
    auto* body =
        Box("Smooth", {0, 2, 0}, {.interpolation = RigidbodyInterpolation::Interpolate})->GetComponent<Rigidbody>();
    // The push at the end of each round wakes the body and it comes to rest somewhere else, so a
    // resting pose kept from the round before would show as a difference.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int i = 0; i < 400 && !body->IsSleeping(); ++i) Step(1, 0.013f);
        ASSERT_TRUE(body->IsSleeping());
        Step(3, 0.013f);
        EXPECT_EQ(body->GetTransform().Position(), body->Position())
            << "drawn at its resting pose, not a blend near it";
        body->SetVelocity({2, 0, 0});
        Step(2, 0.013f);
    }
}

TEST_F(RigidbodyTest, ABlendedParentDoesNotCarryOffTheBodiesBelowIt) {
    Physics::SetGravity(Vector3(0));
    for (RigidbodyInterpolation childInterpolation :
         {RigidbodyInterpolation::Interpolate, RigidbodyInterpolation::None}) {
        SCOPED_TRACE(childInterpolation == RigidbodyInterpolation::None ? "plain child" : "blended child");
        auto* parent =
            Box("Parent", {0, 0, 0}, {.interpolation = RigidbodyInterpolation::Interpolate})->GetComponent<Rigidbody>();
        GameObject* c = GameObject::Create("Child", parent->GetTransform());
        // This sets the world position, 2 above the parent. The child has a Rigidbody of its own,
        // so the simulation moves it by itself and not as part of the parent's body.
        c->GetTransform().SetPosition({0, 2, 0});
        c->AddComponent<BoxCollider>();
        auto* child = c->AddComponent<Rigidbody>(Rigidbody::Settings{.interpolation = childInterpolation});
        parent->SetVelocity({1, 0, 0});
        child->SetVelocity({1, 0, 0});
        // Frames between steps blend the parent's pose, which moves the child's transform with it.
        for (int i = 0; i < 20; ++i) Step(1, 0.013f);
        // Both have the same velocity, so they must stay level in x. If the shift the child's
        // transform gets from its parent were taken for a move made by code, the child would be
        // pushed off course at each frame.
        EXPECT_NEAR(child->Position().x, parent->Position().x, 1e-4f) << "the simulation moves both alike";
        EXPECT_NEAR(child->Position().y, 2.f, 1e-4f);
        GameObject::DestroyImmediate(&parent->GetGameObject());
    }
}

}  // namespace
}  // namespace Engine::Testing
