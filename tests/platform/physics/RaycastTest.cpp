/*
 * Casts rays through small scenes of colliders and checks what they hit, what the hit record says,
 * and that a ray asking only for yes or no agrees with one that fills a RaycastHit. Scenes come
 * from the fixture's helpers and the queries are static Physics calls, so a test's objects, layers
 * and trigger setting are global state that its later queries see. Many tests change the scene and
 * query again with no Steps call between, because a query has to see the change without waiting
 * for the simulation. Simple cases go through FirstHit, which reduces a hit to the object's name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Screen.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using RaycastTest = PhysicsTest;

/// Names of what a ray along +z from the origin hits first, or "" for nothing.
std::string FirstHit(float maxDistance, std::uint32_t mask,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    RaycastHit hit;
    // The record is read only after the cast reports a hit. The empty string for a miss lets a
    // case table hold both outcomes in one column of names.
    if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, maxDistance, mask, triggers)) return "";
    return hit.gameObject->Name();
}

// The three boxes stand on one ray at rising distances, each on a layer of its own, so the name
// that comes back tells which of them the mask let through.
TEST_F(RaycastTest, LayerMasksSelectWhatTheRaySees) {
    StaticBox("Skipped", {0, 0, 3})->SetLayer(Layers::kIgnoreRaycast);
    StaticBox("Plain", {0, 0, 5});
    StaticBox("Floor", {0, 0, 10})->SetLayer(Layers::kGround);
    struct Case {
        float distance;
        std::uint32_t mask;
        const char* expected;
    };
    // The boxes are one unit deep, so the near face of Floor is at 10 - 0.5 = 9.5: a ray of length
    // 9 falls short and one of 9.6 reaches it. Mask 0 selects no layer, and a ray of length 0 hits
    // nothing even with all layers allowed.
    const Case cases[] = {
        {Physics::kInfinity, Layers::DefaultRaycastLayers(), "Plain"},
        {Physics::kInfinity, Layers::GetMask({"Ground"}), "Floor"},
        {Physics::kInfinity, Layers::GetMask({"Ignore Raycast", "Ground"}), "Skipped"},
        {Physics::kInfinity, Layers::kAllLayers, "Skipped"},
        {Physics::kInfinity, 0, ""},
        {9, Layers::GetMask({"Ground"}), ""},
        {9.6f, Layers::GetMask({"Ground"}), "Floor"},
        {0, Layers::kAllLayers, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " distance " << c.distance);
        EXPECT_EQ(FirstHit(c.distance, c.mask), c.expected);
    }
}

// Zone is a trigger standing in front of the solid Wall. A query that doesn't say how to treat
// triggers follows the global setting, which the first expectation needs to be on at the start; an
// explicit Ignore or Collide wins over it either way.
TEST_F(RaycastTest, TriggersAreHitAsAskedOrByTheGlobalSetting) {
    StaticBox("Zone", {0, 0, 2}, Vector3(1), true);
    StaticBox("Wall", {0, 0, 5});
    const std::uint32_t all = Layers::DefaultRaycastLayers();
    EXPECT_EQ(FirstHit(100, all), "Zone");
    EXPECT_EQ(FirstHit(100, all, QueryTriggerInteraction::Ignore), "Wall");
    // With the setting off, the unspecified query now passes through Zone to Wall, while the
    // explicit Collide still stops at Zone.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(FirstHit(100, all), "Wall");
    EXPECT_EQ(FirstHit(100, all, QueryTriggerInteraction::Collide), "Zone");
}

TEST_F(RaycastTest, HitDescribesPointNormalDistanceAndOwner) {
    // The crate is 2 deep and centred at z = 6, so its near face is at z = 5. Its centre is 0.2
    // off the ray in x, which tells the point hit, at x = 0, from the centre of the face.
    GameObject* crate = Box("Crate", {0.2f, 0, 6}, {.useGravity = false}, {2, 2, 2});
    RaycastHit hit;
    // The direction has length 3. The distance must still come out as 5 in world units, not 5 / 3.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 3}), hit));
    EXPECT_NEAR(glm::distance(hit.point, Vector3(0, 0, 5)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 0, -1)), 0, 1e-4f);
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    // The record has to point at the very collider, body, object and transform of the crate, hence
    // the comparison of pointers and not of names.
    EXPECT_EQ(hit.collider, crate->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.gameObject, crate);
    EXPECT_EQ(hit.transform, &crate->GetTransform());
}

TEST_F(RaycastTest, RayStartingInsideAColliderSkipsIt) {
    // The box reaches 1 unit from the origin to each side, so the ray starts within it and leaves
    // through its far face at z = 1. That exit must not count; the first hit is Ahead, at z = 3.5.
    StaticBox("Around", {0, 0, 0}, Vector3(2));
    StaticBox("Ahead", {0, 0, 4});
    EXPECT_EQ(FirstHit(100, Layers::kAllLayers), "Ahead");
    // Around is still there, so from here on the ray starts inside more than one collider and has
    // to skip them all.
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 1});
    EXPECT_EQ(FirstHit(100, Layers::kAllLayers), "Ahead");
    // A runner's ground check starts inside its own capsule body.
    GameObject* runner = GameObject::Create("Runner");
    // The object at y = -1 and the collider's centre at y = 1 cancel out, so the capsule lies
    // around the ray's origin although the object's own position doesn't.
    runner->GetTransform().SetPosition({0, -1, 0});
    runner->AddComponent<CapsuleCollider>(
        CapsuleCollider::Settings{.center = {0, 1, 0}, .radius = 0.4f, .direction = 2});
    runner->AddComponent<Rigidbody>(Rigidbody::Settings{.useGravity = false});
    EXPECT_EQ(FirstHit(100, Layers::kAllLayers), "Ahead");
}

// Feet has a collider but no Rigidbody, so it joins the body of its parent Runner. Layers are
// therefore checked per collider and not per body.
TEST_F(RaycastTest, EachColliderOfACompoundBodyKeepsItsOwnLayer) {
    GameObject* runner = Box("Runner", {0, 0, 3}, {.isKinematic = true});
    GameObject* feet = GameObject::Create("Feet", runner->GetTransform());
    feet->SetLayer(Layers::kGround);
    // Local z = 3 under a parent at z = 3 puts Feet at z = 6, behind Runner's own box as the ray
    // sees it.
    feet->GetTransform().SetLocalPosition({0, 0, 3});
    feet->AddComponent<BoxCollider>();
    // This ray has to pass Runner's box, which spans z = 2.5 to 3.5 on another layer, and go on to
    // Feet in the same body. Keeping only the nearest child of a body before the mask is applied
    // would lose the hit.
    EXPECT_EQ(FirstHit(100, Layers::GetMask({"Ground"})), "Feet");
    EXPECT_EQ(FirstHit(100, Layers::GetMask({"Default"})), "Runner");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::GetMask({"Ground"})));
    // The collider that was hit belongs to Feet, yet the body reported is the one it is attached
    // to, on the parent.
    EXPECT_EQ(hit.rigidbody, runner->GetComponent<Rigidbody>());
    // Neither collider passes: the body is skipped whole, and a layer set since the last step counts.
    EXPECT_EQ(FirstHit(100, Layers::GetMask({"Ignore Raycast"})), "");
    feet->SetLayer(Layers::kIgnoreRaycast);
    EXPECT_EQ(FirstHit(100, Layers::GetMask({"Ignore Raycast"})), "Feet");
    // The old layer has to stop matching as well, or the ray would still find Feet under Ground.
    EXPECT_EQ(FirstHit(100, Layers::GetMask({"Ground"})), "");
}

// The flag hides the body from queries even with every layer allowed, and turning it back on
// counts in the very next query, with no step between.
TEST_F(RaycastTest, BodiesWithoutCollisionDetectionAreNotHit) {
    GameObject* limb = Box("Limb", {0, 0, 3}, {.isKinematic = true, .detectCollisions = false});
    EXPECT_EQ(FirstHit(100, Layers::kAllLayers), "");
    limb->GetComponent<Rigidbody>()->SetDetectCollisions(true);
    EXPECT_EQ(FirstHit(100, Layers::kAllLayers), "Limb");
}

TEST_F(RaycastTest, MeshCollidersAreHitFromTheirFrontOnly) {
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshCollider>(MeshCollider::Settings{.mesh = std::make_shared<Mesh>(Mesh::Plane({4, 4}))});
    RaycastHit hit;
    // The plane faces up. The ray down from y = 5 meets its front at y = 0, and the last one goes
    // up along the same line from y = -5 and has to pass through the back.
    ASSERT_TRUE(Physics::Raycast({0.3f, 5, 0.1f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0.3f, -5, 0.1f}, {0, 1, 0}, hit));
}

TEST_F(RaycastTest, QueriesSeeObjectsAddedOrMovedSinceTheLastStep) {
    GameObject* wall = StaticBox("Wall", {0, 0, 5});
    // The step puts the wall into the simulation at z = 5 before it moves. After the move its near
    // face is at 8 - 0.5 = 7.5; a query against the pose of the last step would report 4.5.
    Steps(1);
    wall->GetTransform().SetPosition({0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    StaticBox("Near", {0, 0, 2});
    EXPECT_EQ(FirstHit(100, Layers::kAllLayers), "Near");
    // Two changes count at once here: the wall leaves the default layers and the nearer box is
    // destroyed. If either were missed, the ray would still return a name.
    wall->SetLayer(Layers::kIgnoreRaycast);
    GameObject::DestroyImmediate(GameObject::Find("Near"));
    EXPECT_EQ(FirstHit(100, Layers::DefaultRaycastLayers()), "");
}

// A ray that wants no hit record takes a path of its own; it must answer as the closest-hit query
// does, for every shape, compound child, layer and trigger setting.
TEST_F(RaycastTest, AskingOnlyWhetherARayHitsAnswersAsTheClosestHitDoes) {
    Ground({40, 1, 40}, Layers::kGround);
    GameObject* runner = GameObject::Create("Runner");
    runner->GetTransform().SetPosition({0.5f, 0, 0.5f});
    runner->AddComponent<CapsuleCollider>(
        CapsuleCollider::Settings{.center = {0, 1, 0}, .radius = 0.4f, .height = 1.8f});
    runner->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
    // Arm and Foot have no body of their own, so they form one compound body with the runner's
    // capsule. Arm is turned on two axes and Foot is on another layer, so child poses and child
    // layers both matter.
    GameObject* arm = GameObject::Create("Arm", runner->GetTransform());
    arm->GetTransform().SetLocalPosition({0.6f, 1.2f, 0});
    arm->GetTransform().SetLocalEulerAngles({0, 20, 30});
    arm->AddComponent<BoxCollider>(BoxCollider::Settings{.size = {0.8f, 0.2f, 0.2f}});
    GameObject* foot = GameObject::Create("Foot", runner->GetTransform());
    foot->SetLayer(Layers::kGround);
    foot->GetTransform().SetLocalPosition({0, 0.2f, 0.4f});
    foot->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.2f});
    StaticBox("Tilted", {-2, 0.5f, -1}, {1, 0.6f, 1.4f})->GetTransform().SetEulerAngles({20, 35, 10});
    // The sheet is only 0.01 thick, from y = 1.495 to 1.505, so a ray enters and leaves it almost
    // at the same point.
    StaticBox("Sheet", {-1.5f, 1.5f, -2.5f}, {2, 0.01f, 2});
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({2, 1, -2});
    ball->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.5f});
    StaticBox("Zone", {-1, 1, 2}, Vector3(1), true);
    StaticBox("Skipped", {2, 0.5f, 2})->SetLayer(Layers::kIgnoreRaycast);
    // The roof is a mesh that is hit from above only: rays starting below it and going up have to
    // pass, those coming down from y = 2.7 can hit it at 2.5.
    GameObject* roof = GameObject::Create("Roof");
    roof->GetTransform().SetPosition({0, 2.5f, 0});
    roof->AddComponent<MeshCollider>(MeshCollider::Settings{.mesh = std::make_shared<Mesh>(Mesh::Plane({4, 4}))});
    Steps(1);

    // Directions run along the axes and at a slant, and several aren't of unit length, so both
    // queries must treat the length of a direction alike.
    const Vector3 directions[] = {{0, -1, 0}, {0, 1, 0},  {1, 0, 0},      {-1, 0, 0},    {0, 0, 1},
                                  {0, 0, -1}, {1, -1, 1}, {-1, -2, 0.5f}, {0.3f, 1, -1}, {2, 0.1f, -1}};
    const std::uint32_t masks[] = {Layers::DefaultRaycastLayers(), Layers::GetMask({"Ground"}), Layers::kAllLayers};
    const QueryTriggerInteraction triggers[] = {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide};
    int hits = 0, misses = 0;
    // The grid has 7 * 4 * 5 = 140 origins. With 10 directions, 2 lengths, 3 masks and 2 trigger
    // modes that makes 16800 rays. The steps of 1 and 1.5 are exact in float, so the loops do
    // reach 3.
    for (float x = -3; x <= 3; x += 1)
        for (float y : {-0.2f, 0.3f, 1.2f, 2.7f})
            for (float z = -3; z <= 3; z += 1.5f)
                for (Vector3 direction : directions)
                    for (float length : {0.5f, 100.f})
                        for (std::uint32_t mask : masks)
                            for (QueryTriggerInteraction trigger : triggers) {
                                const Vector3 origin(x, y, z);
                                RaycastHit hit;
                                const bool closest = Physics::Raycast(origin, direction, hit, length, mask, trigger);
                                ASSERT_EQ(Physics::Raycast(origin, direction, length, mask, trigger), closest)
                                    << "from " << x << "," << y << "," << z << " along " << direction.x << ","
                                    << direction.y << "," << direction.z << " for " << length << " mask " << mask;
                                ++(closest ? hits : misses);
                            }
    // Agreement proves little if nearly all rays end the same way, so both outcomes must occur
    // often.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

// An any-hit ray tries first what answered the rays before it; whatever happened to that since
// (gone, moved, masked, made a trigger) or came into the ray's path instead must count at once.
TEST_F(RaycastTest, AnAnyHitRaySeesWhatChangedSinceTheHitsBeforeIt) {
    using Change = std::function<void(GameObject & ground, Vector3 at)>;
    // One change made between two rays. The mask, trigger mode and shift apply to the rays after
    // it, and the expected answer is theirs. The change gets the ground and the middle of its top
    // face.
    struct Case {
        const char* name;
        Change change;
        bool expected;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
        std::uint32_t mask = Layers::DefaultRaycastLayers();
        Vector3 shift{0};  // of the rays after the change
    };
    const std::uint32_t ignored = Layers::MaskOf(Layers::kIgnoreRaycast);
    const Case cases[] = {
        {"unchanged", [](GameObject&, Vector3) {}, true},
        {"the next ray starts inside it",
         [](GameObject&, Vector3) {},
         false,
         {},
         Layers::DefaultRaycastLayers(),
         Vector3(0, -1.3f, 0)},
        {"disabled", [](GameObject& g, Vector3) { g.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"destroyed", [](GameObject& g, Vector3) { GameObject::DestroyImmediate(&g); }, false},
        {"moved away",
         [](GameObject& g, Vector3) {
             // The ground is 4 deep, so after the move it spans z = 8 to 12, well clear of the ray
             // at z = 0.
             g.GetTransform().Translate({0, 0, 10});
         },
         false},
        {"layer masked", [](GameObject& g, Vector3) { g.SetLayer(Layers::kIgnoreRaycast); }, false},
        {"layer switched to the one asked for",
         [](GameObject& g, Vector3) { g.SetLayer(Layers::kIgnoreRaycast); },
         true,
         {},
         ignored},
        {"another object's layer switched, then this one's",
         [this](GameObject& g, Vector3 at) {
             StaticBox("Other", at + Vector3(0, 0, 8))->SetLayer(Layers::kGround);
             // This ray is answered by the ground between the two layer changes. Having caught up
             // with the first change must not hide the second one.
             EXPECT_TRUE(Physics::Raycast(at + Vector3(0, 1, 0), {0, -1, 0}, 2));
             g.SetLayer(Layers::kIgnoreRaycast);
         },
         false},
        {"made a trigger on a body that stopped detecting collisions",
         [this](GameObject& g, Vector3 at) {
             g.GetComponent<BoxCollider>()->SetIsTrigger(true);
             auto* body = g.AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
             Steps(1);
             // The ground answers once more as a trigger on a body, so the change that follows is
             // the only one left to notice. The final rays ask for triggers, so being one can't
             // explain the miss.
             EXPECT_TRUE(Physics::Raycast(at + Vector3(0, 1, 0), {0, -1, 0}, 2));
             body->SetDetectCollisions(false);
         },
         false, QueryTriggerInteraction::Collide},
        {"made a trigger, triggers hit by the global setting",
         [](GameObject& g, Vector3) { g.GetComponent<BoxCollider>()->SetIsTrigger(true); }, true},
        {"made a trigger, triggers ignored",
         [](GameObject& g, Vector3) { g.GetComponent<BoxCollider>()->SetIsTrigger(true); }, false,
         QueryTriggerInteraction::Ignore},
        {"made a trigger, triggers hit",
         [](GameObject& g, Vector3) { g.GetComponent<BoxCollider>()->SetIsTrigger(true); }, true,
         QueryTriggerInteraction::Collide},
        {"moved away, another moved in",
         [this](GameObject& g, Vector3 at) {
             GameObject* other = StaticBox("Other", at + Vector3(0, 0, 5), {4, 1, 4});
             // At first Other spans z = 3 to 7, out of the ray's way, and the step lets the
             // simulation know it there. The two then trade places with no further step, so the
             // answer depends on both new poses.
             Steps(1);
             g.GetTransform().Translate({0, 0, 10});
             other->GetTransform().SetPosition(at + Vector3(0, -0.5f, 0));
         },
         true},
        {"moved away, another moved in on a masked layer",
         [this](GameObject& g, Vector3 at) {
             GameObject* other = StaticBox("Other", at + Vector3(0, 0, 5), {4, 1, 4});
             // The same exchange, but what now lies under the ray is on a layer the mask leaves
             // out, so the right answer is a miss.
             other->SetLayer(Layers::kIgnoreRaycast);
             Steps(1);
             g.GetTransform().Translate({0, 0, 10});
             other->GetTransform().SetPosition(at + Vector3(0, -0.5f, 0));
         },
         false},
        {"moved away, a body moved in by code",
         [this](GameObject& g, Vector3 at) {
             // Unlike StaticBox, this makes an object with a Rigidbody. Without gravity it stays
             // put during the step, and then its transform is set by code.
             GameObject* body = Box("Body", at + Vector3(0, 0, 5), {.useGravity = false}, {4, 1, 4});
             Steps(1);
             g.GetTransform().Translate({0, 0, 10});
             body->GetTransform().SetPosition(at + Vector3(0, -0.5f, 0));
         },
         true},
        {"moved away, another added",
         [this](GameObject& g, Vector3 at) {
             g.GetTransform().Translate({0, 0, 10});
             StaticBox("Other", at + Vector3(0, -0.5f, 0), {4, 1, 4});
         },
         true},
        {"others hit since, then destroyed",
         [this](GameObject& g, Vector3 at) {
             // More grounds answer than the list keeps; the first one goes last.
             for (int i = 1; i <= 6; ++i) {
                 // The spots are 5 apart and the grounds 4 deep, which leaves gaps of 1, so each
                 // ray is answered by its own ground.
                 const Vector3 spot = at + Vector3(0, 0, 5.f * static_cast<float>(i));
                 StaticBox("Other", spot + Vector3(0, -0.5f, 0), {4, 1, 4});
                 EXPECT_TRUE(Physics::Raycast(spot + Vector3(0, 1, 0), {0, -1, 0}, 2));
             }
             GameObject::DestroyImmediate(&g);
         },
         false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is removed between cases, so each one is set up 20 further along x. The grounds
        // are 4 wide and the changes move things along z only, so leftovers stay out of later
        // rays.
        const Vector3 at{x += 20, 0, 0};
        GameObject* ground = StaticBox("Ground", at + Vector3(0, -0.5f, 0), {4, 1, 4});
        Steps(1);
        const Vector3 origin = at + Vector3(0, 1, 0);
        // This makes the ground a recent answer. The default layers are added to the mask because
        // the ground isn't moved to the ignored layer until the change; that case's own mask would
        // miss it here.
        ASSERT_TRUE(Physics::Raycast(origin, {0, -1, 0}, 2, c.mask | Layers::DefaultRaycastLayers()));
        c.change(*ground, at);
        RaycastHit hit;
        // The ray without a record goes first and the closest hit must then agree. A shift of -1.3
        // takes the origin from y = 1 to -0.3, inside the ground, which spans -1 to 0.
        EXPECT_EQ(Physics::Raycast(origin + c.shift, {0, -1, 0}, 2, c.mask, c.triggers), c.expected);
        EXPECT_EQ(Physics::Raycast(origin + c.shift, {0, -1, 0}, hit, 2, c.mask, c.triggers), c.expected);
    }
}

TEST_F(RaycastTest, ScreenPointRayFromTheCameraHitsWhatIsUnderThePoint) {
    // A square screen makes half the width equal half the height, 500 pixels, so one scale serves
    // both axes.
    Screen::SetSize(1000, 1000);
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    StaticBox("Left", {-3, 0, 0});
    StaticBox("Right", {3, 0, 0});
    struct Case {
        Vector2 screen;
        const char* expected;
    };
    // 3 units right at a distance of 10 is about 0.29 of the half-height at 60 degrees.
    const Case cases[] = {
        {{500 - 290, 500}, "Left"}, {{500 + 290, 500}, "Right"}, {{500, 500}, ""}, {{500 + 290, 900}, ""}};
    // With a 60 degree view, 290 pixels off centre is 0.58 * tan(30) * 9.5, about 3.2 units at the
    // near faces, within the 2.5 to 3.5 that a box covers. The middle passes between the boxes,
    // and 400 pixels up is about 4.4 units, far above them.
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(camera->ScreenPointToRay(c.screen), hit);
        EXPECT_EQ(any ? hit.gameObject->Name() : "", c.expected) << c.screen.x << "," << c.screen.y;
    }
}

}  // namespace
}  // namespace Engine::Testing
