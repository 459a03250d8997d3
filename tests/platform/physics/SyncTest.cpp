/*
 * Checks how changes that code makes to transforms, scales, layers and components reach the
 * physics world, and at what cost. A ray query first brings the physics world up to date, so the
 * tests change something, cast a ray along z from the origin, and compare what it hit with what
 * they expect. Many also read Physics::LastSyncVisits(), which counts what the latest sync had to
 * visit, so a ray or step between a change and a check uses the change up. A crowd of 200 resting
 * objects makes a sync that walks the whole world stand out in that count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "PhysicsFixture.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "support/ExpectNear.h"

namespace Engine::Testing {
namespace {

class SyncTest : public PhysicsTest {
protected:
    // Gravity is switched off after the base set-up so that bodies stay where code puts them. The
    // tests that need weight turn it on again themselves.
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::SetGravity(Vector3(0));
        // A crowd beside the ray's path, which nothing moves.
        for (int i = 0; i < 100; ++i) {
            // The crowd fills x from 5 to 14, mirrored on the negative side, and z from 0 to 9: i
            // = 37 gives a static box at (12, 0, 3) and a body at (-12, 0, 3). The unit boxes come
            // no closer to the ray than x = 4.5.
            StaticBox("Static", {5 + i % 10, 0, i / 10});
            Box("Body", {-5 - i % 10, 0, i / 10}, {.isKinematic = true});
        }
        // The mover waits 20 above the ray and its arm 10 higher still, at y 30. The arm has no
        // body of its own, so its collider is a second part of the mover's body, which is why
        // moving the mover later costs two visits.
        mover = Box("Mover", {0, 20, 5}, {.isKinematic = true});
        GameObject* arm = GameObject::Create("Arm", mover->GetTransform());
        arm->GetTransform().SetLocalPosition({0, 10, 0});
        arm->AddComponent<BoxCollider>();
        // These steps take in everything just created. Without them the first ray of a test would
        // count the set-up along with the test's own changes.
        Steps(2);
    }
    // Names the nearest object on the ray's path, or gives an empty string on a miss, so one
    // comparison covers both outcomes. The call also syncs, which is why some tests make it and
    // drop the result: it uses up the changes made so far.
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
        std::size_t visits;  // the body and the collider below it (its own moves with it), or the one collider
    };
    const Case cases[] = {
        {"body moved",
         [](GameObject& m) {
             // The arm comes down with the mover to (0, 10, 5), still off the ray, so the hit is
             // the mover while both of them are counted.
             m.GetTransform().SetPosition({0, 0, 5});
         },
         "Mover", 2},
        {"collider below the body moved",
         [](GameObject& m) {
             // SetPosition works in world space, so the arm lands on the ray although its parent
             // stays at y 20. The body itself has not moved, which leaves a single collider to
             // visit.
             m.GetTransform().GetChild(0)->SetPosition({0, 0, 4});
         },
         "Arm", 1},
        {"layer changed",
         [](GameObject& m) {
             m.GetTransform().SetPosition({0, 0, 5});
             // This ray uses up the move and its two visits. Without it they would still be
             // pending at the check below, and the cost of the layer change alone, 0, could not be
             // read.
             Hit();
             m.SetLayer(Layers::kIgnoreRaycast);
         },
         "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*mover);
        EXPECT_EQ(Hit(), c.hit);
        EXPECT_EQ(Physics::LastSyncVisits(), c.visits);
        // The same ray again must give the same answer for no visits, which shows that the first
        // sync took in the change for good and left nothing pending.
        EXPECT_EQ(Hit(), c.hit);
        EXPECT_EQ(Physics::LastSyncVisits(), 0u);
        // The mover outlives the row, so its layer, its place and the arm's local place are put
        // back. The step then absorbs these changes, which would otherwise be added to the next
        // row's count.
        mover->SetLayer(Layers::kDefault);
        mover->GetTransform().SetPosition({0, 20, 5});
        mover->GetTransform().GetChild(0)->SetLocalPosition({0, 10, 0});
        Steps(1);
    }
}

// A body's own collider moves with the body, unvisited; a change of its scale, its own or its
// parent's, still reaches its shape at the next ray.
TEST_F(SyncTest, ABodysOwnColliderIsVisitedWhenItsScaleChanges) {
    struct Case {
        const char* name;
        std::function<void(Transform& mover, Transform& holder)> change;
    };
    const Case cases[] = {
        {"stretched down onto the ray",
         [](Transform& m, Transform&) {
             // Half of 41 is 20.5, so the unit box centred at y 20 now reaches down to -0.5 and
             // crosses the ray at y 0. Its centre stays put, so nothing but the new scale can
             // bring it there.
             m.SetLocalScale({1, 41, 1});
         }},
        {"its parent stretched",
         [](Transform&, Transform& h) {
             // The holder stands at the mover's own place, so stretching it gives the same reach,
             // down to -0.5, while the mover's local scale remains 1.
             h.SetLocalScale({1, 41, 1});
         }},
        {"stretched as it moves",
         [](Transform& m, Transform&) {
             // The centre at 19 less half of 39 is -0.5 again. The move alone would leave the
             // lower face at 18.5, so a sync that carried the body along and dropped its new scale
             // would miss.
             m.SetPosition({0, 19, 5});
             m.SetLocalScale({1, 39, 1});
         }},
    };
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({0, 20, 5});
    // Passing true keeps the mover's world place. As the holder stands at the same point, the
    // mover's local position becomes zero, the value that the reset at the end of each row relies
    // on.
    mover->GetTransform().SetParent(&holder->GetTransform(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step absorbs the previous row's reset, and the miss after it proves that the mover
        // starts off the ray again.
        Steps(1);
        ASSERT_EQ(Hit(), "");
        c.change(mover->GetTransform(), holder->GetTransform());
        EXPECT_EQ(Hit(), "Mover");
        mover->GetTransform().SetLocalPosition({0, 0, 0});
        mover->GetTransform().SetLocalScale({1, 1, 1});
        holder->GetTransform().SetLocalScale({1, 1, 1});
    }
}

// A ball at rest on a mesh floor, far below the crowd; then something changes that tells the
// physics world nothing, and the next steps act on it.
TEST_F(SyncTest, WhatChangesWithoutTellingCountsFromTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& floor, GameObject& ball, GameObject& other)> change;
        bool falls;
    };
    const Case cases[] = {
        {"the ball's layer no longer meets the floor's",
         [](GameObject&, GameObject& ball, GameObject&) { ball.SetLayer(9); }, true},
        {"the floor's mesh shrank to miss the ball",
         [](GameObject& floor, GameObject&, GameObject&) {
             // The ball rests at x 1.5, off the floor's centre, so the 4 by 4 plane holds it up
             // and the 1 by 1 plane does not. The collider is not touched here, it has to notice
             // that the filter's mesh was replaced.
             floor.GetComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(Mesh::Plane({1, 1})));
         },
         true},
        {"another object's layer changed", [](GameObject&, GameObject&, GameObject& other) { other.SetLayer(9); },
         false},
    };
    // Objects on layer 9 pass through those on the default layer from here on. All the objects
    // start on the default layer, so the ball and the floor collide until a row moves one of them
    // to layer 9.
    Layers::IgnoreLayerCollision(9, Layers::kDefault);
    Physics::SetGravity({0, -9.81f, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform().SetPosition({0, -50, 0});
        floor->AddComponent<MeshFilter>(std::make_shared<Mesh>(Mesh::Plane({4, 4})));
        floor->AddComponent<MeshCollider>();
        GameObject* ball = GameObject::Create("Ball");
        ball->GetTransform().SetPosition({1.5f, -49.5f, 0});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        Steps(40);  // resting, not yet asleep
        ASSERT_NEAR(ball->GetTransform().Position().y, -49.5f, 0.05f) << "on the floor before the change";
        c.change(*floor, *ball, *mover);
        Steps(30);
        // The ball rests at -49.5, so the limit lies a full unit below it, far beyond the 0.05
        // allowed for settling. Comparing the result with falls lets one line check the rows that
        // drop the ball and the row that must not.
        EXPECT_EQ(ball->GetTransform().Position().y < -50.5f, c.falls) << ball->GetTransform().Position().y;
        GameObject::DestroyImmediate(floor);
        GameObject::DestroyImmediate(ball);
        // The floor and the ball are made anew for each row, but the mover belongs to the fixture
        // and has to get its layer back.
        mover->SetLayer(Layers::kDefault);
    }
}

TEST_F(SyncTest, ASpinningSphereIsSeenWhereverItOrItsParentTakesIt) {
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({0, 20, 0});
    GameObject* coin = GameObject::Create("Coin", holder->GetTransform());
    // Both spheres are triggers, and the hits expected below show that these rays report triggers
    // as well as solid colliders.
    coin->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.5f, .isTrigger = true});
    GameObject* offset = GameObject::Create("Offset", holder->GetTransform());
    offset->GetTransform().SetLocalPosition({0, 0, 8});
    offset->AddComponent<SphereCollider>(
        SphereCollider::Settings{.center = {0, 1, 0}, .radius = 0.5f, .isTrigger = true});
    Steps(1);
    // Turns both objects a quarter about z. The coin's sphere sits on its object's origin and
    // stays in place, while the other one, 1 above its object, swings around it.
    auto spin = [&] {
        for (GameObject* g : {coin, offset}) g->GetTransform().Rotate({0, 0, 90});
    };
    RaycastHit hit;
    spin();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100)) << "turned where it stands, high above the ray";
    spin();
    // After two quarter turns the offset sphere hangs 1 below its object, at (0, -1, 10) once the
    // holder is here, and with a radius of 0.5 it clears the ray. The coin's centre is at z 2, so
    // its near side is hit at 1.5.
    holder->GetTransform().SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100)) << "turned and carried down by its parent";
    EXPECT_EQ(hit.gameObject, coin);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
    // A sphere off its object's origin moves when its object turns: a half turn about z lowers it
    // from 1 above its object to 1 below, out of the ray's path.
    coin->GetTransform().SetLocalPosition({0, 5, 0});
    // Lowering the object by 1 cancels the centre's offset of 1, which puts the sphere on the ray
    // at (0, 0, 10). That needs the unrotated pose, so the next line replaces the half turn
    // gathered so far with the identity, written with w first. The half turn after it drops the
    // centre to y -2.
    offset->GetTransform().SetLocalPosition({0, -1, 8});
    offset->GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject, offset);
    offset->GetTransform().Rotate({0, 0, 180});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
}

TEST_F(SyncTest, ASphereTurningWhereItStandsCostsTheSyncNothing) {
    GameObject* coin = GameObject::Create("Coin");
    coin->GetTransform().SetPosition({0, 20, 0});
    auto* sphere = coin->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.5f, .isTrigger = true});
    Steps(1);
    for (int frame = 0; frame < 3; ++frame) {
        // A sphere centred on its object's origin fills the same space at whatever angle, so the
        // sync has nothing to carry over and the count stays 0.
        coin->GetTransform().Rotate({0, 0, 45});
        EXPECT_EQ(Hit(), "");
        EXPECT_EQ(Physics::LastSyncVisits(), 0u) << "frame " << frame;
        Steps(1);
    }
    // Off its object's origin, its turns move it: a half turn about z takes it from 10 below its
    // object, on the ray's path, to 10 above.
    sphere->SetCenter({0, -10, 0});
    // The rotation is set along with the position because the loop has left 135 degrees on the
    // object. With the identity, a centre 10 below an object at y 10 lies exactly on the ray;
    // after the half turn it is at y 20.
    coin->GetTransform().SetPositionAndRotation({0, 10, 3}, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(Hit(), "Coin");
    coin->GetTransform().Rotate({0, 0, 180});
    EXPECT_EQ(Hit(), "") << "its turn carried it off the ray";
    sphere->SetCenter(Vector3(0));
    coin->GetTransform().SetPosition({0, 0, 3});
    // This ray also uses up the new centre and the move, so the count read at the end belongs to
    // the last turn alone.
    EXPECT_EQ(Hit(), "Coin") << "centred again, it is where its object is";
    coin->GetTransform().Rotate({0, 0, 90});
    EXPECT_EQ(Hit(), "Coin");
    EXPECT_EQ(Physics::LastSyncVisits(), 0u) << "and its turns are again none of the sync's business";
}

// The sync visits only what moved: every way a collider can come to stand somewhere else must still
// reach the next ray, here and after a step.
TEST_F(SyncTest, EveryWayAColliderMovesReachesTheNextRay) {
    // Before the change the holder stands at (0, 10, 3), its child 10 above it at y 20, and the
    // other object at y 40. All three lie off the ray's path.
    struct Scene {
        GameObject* holder;  // carries a static collider of its own
        GameObject* child;   // a collider below it
        GameObject* other;   // a second holder, far from the ray
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        const char* hit;
    };
    const Case cases[] = {
        {"child moved under a parent with a collider",
         [](Scene& s) {
             s.child->GetTransform().SetPosition({0, 0, 3});
         },
         "Child"},
        {"parent with a collider moved, carrying its child",
         [](Scene& s) {
             // The child keeps its local offset of 10, so a holder at y -10 carries it to y 0,
             // while the holder's own box stays well below the ray. The child's transform is not
             // written to, its parent's move has to reach it.
             s.holder->GetTransform().SetPosition({0, -10, 3});
         },
         "Child"},
        {"parent turned, swinging its child onto the ray",
         [](Scene& s) {
             // A half turn about z swings the child from 10 above the holder to 10 below, from y
             // 20 to y 0, though neither local position changes.
             s.holder->GetTransform().SetEulerAngles({0, 0, 180});
         },
         "Child"},
        {"child reparented under a parent that moves next",
         [](Scene& s) {
             // Passing false keeps the local position, so the child jumps to (0, 50, 0) under the
             // other object. The ray in between syncs that, so the next move can reach the child
             // solely through its new parent.
             s.child->GetTransform().SetParent(&s.other->GetTransform(), false);
             Hit();
             s.other->GetTransform().SetPosition({0, -10, 3});
         },
         "Child"},
        {"collider added under a transform that moves in the next frame",
         [this](Scene& s) {
             // The other object carried no collider until now. The step takes in the late one
             // before its parent moves, so the move has to be noticed through a transform that did
             // not matter to physics earlier.
             GameObject* late = GameObject::Create("Late", s.other->GetTransform());
             late->AddComponent<BoxCollider>();
             Steps(1);
             s.other->GetTransform().SetPosition({0, 0, 3});
         },
         "Late"},
        {"collider disabled, moved, enabled",
         [](Scene& s) {
             auto* box = s.child->GetComponent<BoxCollider>();
             // The move happens while the collider is off, and the miss shows that it is out of
             // the world. Once enabled it has to come in at its present place, not where it was
             // switched off.
             box->SetEnabled(false);
             s.child->GetTransform().SetPosition({0, 0, 3});
             EXPECT_EQ(Hit(), "");
             box->SetEnabled(true);
         },
         "Child"},
        {"collider moved onto the ray by a layer it ignores",
         [](Scene& s) {
             s.child->GetTransform().SetPosition({0, 0, 3});
             Hit();
             s.child->SetLayer(Layers::kIgnoreRaycast);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.holder = GameObject::Create("Holder");
        s.holder->GetTransform().SetPosition({0, 10, 3});
        s.holder->AddComponent<BoxCollider>();
        s.child = GameObject::Create("Child", s.holder->GetTransform());
        s.child->GetTransform().SetLocalPosition({0, 10, 0});
        s.child->AddComponent<BoxCollider>();
        s.other = GameObject::Create("Other");
        s.other->GetTransform().SetPosition({0, 40, 0});
        Steps(1);
        ASSERT_EQ(Hit(), "");
        c.change(s);
        EXPECT_EQ(Hit(), c.hit);
        Steps(1);
        EXPECT_EQ(Hit(), c.hit) << "after a step";
        // One row hangs the child under the other object and one adds a collider there, so both
        // roots are destroyed to clear the ray's path for the next row.
        GameObject::DestroyImmediate(s.holder);
        GameObject::DestroyImmediate(s.other);
    }
}

// The colliders on one object follow its transform together: each one left sees the object's
// moves as others come and go, and one that goes while its move waits for the sync is not visited.
TEST_F(SyncTest, CollidersSharingAnObjectEachFollowItAsOthersComeAndGo) {
    struct Case {
        const char* name;
        bool withBody;  // a kinematic body on the object holds both colliders at first
        std::function<void(GameObject&)> change;
        // At z 6 the box of size 4 has its near face at 4 and the sphere of radius 0.5 its near
        // side at 5.5. The distance therefore tells whether the box is still there, which the
        // object's name could not.
        float hitZ;  // the big box's face, or the small sphere's
    };
    const auto moveOntoTheRay = [](GameObject& g) { g.GetTransform().SetPosition({0, 0, 6}); };
    const Case cases[] = {
        {"box destroyed after the move", false,
         [&](GameObject& g) {
             moveOntoTheRay(g);
             GameObject::DestroyImmediate(g.GetComponent<BoxCollider>());
         },
         5.5f},
        {"box destroyed before the move", false,
         [&](GameObject& g) {
             GameObject::DestroyImmediate(g.GetComponent<BoxCollider>());
             moveOntoTheRay(g);
         },
         5.5f},
        {"box replaced after the move", false,
         [&](GameObject& g) {
             moveOntoTheRay(g);
             GameObject::DestroyImmediate(g.GetComponent<BoxCollider>());
             // The ray in the middle sees the object through its sphere alone, then a new box and
             // a second sphere join it in place. The new box's face at 4 is nearest again.
             EXPECT_EQ(Hit(), "Shared");
             g.AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(4)});
             g.AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.25f});
         },
         4.f},
        {"body destroyed while its change waits for the sync", true,
         [&](GameObject& g) {
             moveOntoTheRay(g);
             auto* body = g.GetComponent<Rigidbody>();
             // The mass change is still waiting when the body is destroyed. The two colliders must
             // go on without it as static ones, at the place the object was just moved to.
             body->SetMass(2);
             GameObject::DestroyImmediate(body);
         },
         4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = GameObject::Create("Shared");
        g->GetTransform().SetPosition({0, 10, 6});
        g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(4)});
        g->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.5f});
        if (c.withBody) g->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
        Steps(1);
        ASSERT_EQ(Hit(), "");
        c.change(*g);
        for (const char* when : {"at once", "after a step", "after it moved back and forth"}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100)) << when;
            EXPECT_EQ(hit.gameObject, g) << when;
            EXPECT_NEAR(hit.point.z, c.hitZ, 1e-3f) << when;
            Steps(1);
            // After the second check the object goes off the ray and back on, with a sync between
            // the two moves, so the third round proves that the colliders left still follow it.
            // The string_view compares the text, where two char pointers would compare addresses.
            if (std::string_view(when) == "after a step") {
                g->GetTransform().SetPosition({0, 10, 6});
                EXPECT_EQ(Hit(), "") << "moved off the ray";
                moveOntoTheRay(*g);
            }
        }
        GameObject::DestroyImmediate(g);
    }
}

// Bodies moved by code stand where code put them, for the next ray and for the step after it.
TEST_F(SyncTest, ABodyMovedByCodeIsSeenThereAtOnceAndStaysThere) {
    struct Case {
        const char* name;
        Rigidbody::Settings body;
    };
    const Case cases[] = {
        {"dynamic body teleported", {}},
        {"kinematic body moved", {.isKinematic = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = Box("Moved", {0, 30, 3}, c.body);
        Steps(2);
        box->GetTransform().SetPosition({0, 0, 3});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
        EXPECT_EQ(hit.gameObject, box);
        EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
        // With gravity off and no velocity given, a body that drifts or snaps back to y 30 in this
        // step would show that the step still used its old pose.
        Steps(1);
        ExpectNear(box->GetTransform().Position(), {0, 0, 3});
        EXPECT_EQ(Hit(), "Moved");
        GameObject::DestroyImmediate(box);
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
        // Both the limb and the hand's offset below it change in each frame, yet none of it is
        // visited while the body detects no collisions.
        limb->GetTransform().SetPosition({0, 40 + frame, 5});
        hand->GetTransform().SetLocalPosition({0, 0, 3 + frame});
        EXPECT_EQ(Hit(), "");
        EXPECT_EQ(Physics::LastSyncVisits(), 0u) << "frame " << frame;
        Steps(1);
    }
    // Carried across the ray's path, then freed: it comes in where it is now, in the shape it has
    // now, and the ray sees it there at once.
    limb->GetTransform().SetPosition({0, 0, 5});
    // The hand now belongs at 5 - 3 = 2, with its near face at 1.5. Had the body come in with the
    // offset of the last frame, 5, the hand would be at z 10 and the limb, with its face at 4.5,
    // would be hit first.
    hand->GetTransform().SetLocalPosition({0, 0, -3});
    body->SetDetectCollisions(true);
    EXPECT_EQ(Hit(), "Hand");
    EXPECT_EQ(body->Position(), Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f) << "the hand's place below the limb is the one it has now";
}

TEST_F(SyncTest, AColliderTakenOffAParkedBodyIsFollowedAgain) {
    GameObject* limb = Box("Limb", {0, 30, 5}, {.isKinematic = true, .detectCollisions = false});
    GameObject* hand = GameObject::Create("Hand", limb->GetTransform());
    hand->GetTransform().SetLocalPosition({0, 0, 3});
    hand->AddComponent<BoxCollider>();
    Steps(2);
    // Leaving the limb keeps the hand's world place, (0, 30, 8). It no longer belongs to a body,
    // so from here on its own moves have to be followed.
    hand->GetTransform().SetParent(nullptr);
    EXPECT_EQ(Hit(), "") << "a static collider now, still high above the ray";
    hand->GetTransform().SetPosition({0, 0, 3});
    EXPECT_EQ(Hit(), "Hand") << "moved by code onto the ray's path";
}

TEST_F(SyncTest, AColliderRemovedCostsTheNextSyncOnlyWhatItTouched) {
    struct Case {
        const char* name;
        bool trigger;
        bool onBody;  // a trigger's object of its own on a body, or a static collider
    };
    const Case cases[] = {{"static", false, false}, {"static trigger", true, false}, {"trigger on a body", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* gone = StaticBox("Gone", {0, 0, 3}, Vector3(1), c.trigger);
        if (c.onBody) gone->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
        Steps(1);
        EXPECT_EQ(Hit(), "Gone");
        // On a body just the collider goes, and the object and its body remain. In the static rows
        // the whole object is destroyed.
        if (c.onBody) GameObject::DestroyImmediate(gone->GetComponent<BoxCollider>());
        else GameObject::DestroyImmediate(gone);
        EXPECT_EQ(Hit(), "");
        EXPECT_EQ(Physics::LastSyncVisits(), 0u);
    }
    // A compound's child leaves its body, which is rebuilt without it.
    mover->GetTransform().SetPosition({0, 0, 5});
    // The arm stands at 5 - 2 = 3, in front of the mover at 5. Once it is destroyed the ray has to
    // pass through its place and reach the mover behind.
    mover->GetTransform().GetChild(0)->SetLocalPosition({0, 0, -2});
    EXPECT_EQ(Hit(), "Arm");
    GameObject::DestroyImmediate(&mover->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(Hit(), "Mover");
}

TEST_F(SyncTest, ABodySleepingOnARemovedColliderFalls) {
    Physics::SetGravity({0, -9.81f, 0});
    GameObject* floor = StaticBox("Floor", {0, -40.5f, 0}, {4, 1, 4});
    GameObject* crate = Box("Crate", {0, -39.5f, 0}, {});
    // The crate needs this long to fall asleep, and the assertion guards the point of the test: a
    // sleeping body is not simulated, so removing its floor has to wake it or it would hang in the
    // air.
    Steps(300);
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    const float rested = crate->GetTransform().Position().y;
    EXPECT_NEAR(rested, -39.5f, 0.05f);
    GameObject::DestroyImmediate(floor);
    Steps(20);
    EXPECT_LT(crate->GetTransform().Position().y, rested - 0.5f);
}

// A static collider moved by code is seen by each ray at once and shoves a body at the next step,
// however many rays in between saw it move.
TEST_F(SyncTest, AStaticColliderMovedBetweenRaysShovesABodyAtTheStep) {
    Physics::SetGravity({0, -9.81f, 0});
    StaticBox("Floor", {0, -40.5f, 0}, {8, 1, 8});
    GameObject* crate = Box("Crate", {0, -39.5f, 0}, {});
    GameObject* pusher = StaticBox("Pusher", {-1.2f, -39.5f, 0});
    for (int movesPerStep : {1, 2, 3}) {
        SCOPED_TRACE(movesPerStep);
        // The crate has been pushed along by the previous round, so it is put back, slightly above
        // its resting height. It then settles during the five steps, with a gap of 0.2 to the
        // pusher's face.
        crate->GetTransform().SetPosition({0, -39.4f, 0});
        pusher->GetTransform().SetPosition({-1.2f, -39.5f, 0});
        Steps(5);
        float pusherX = -1.2f;
        for (int step = 0; step < 30; ++step) {
            for (int m = 0; m < movesPerStep; ++m) {
                // The 0.03 per step is shared among the moves, so the pusher covers 0.9 in 30
                // steps whatever their number. It ends near x -0.3 with its face at 0.2, which
                // puts a pushed unit crate near x 0.7, above the 0.5 asked for below.
                pusherX += 0.03f / static_cast<float>(movesPerStep);
                pusher->GetTransform().SetPosition({pusherX, -39.5f, 0});
                RaycastHit hit;
                // The ray comes down on the pusher's top at y -39. It reaches on to y -50, so it
                // would report the floor if the pusher were not yet seen at its new place.
                ASSERT_TRUE(Physics::Raycast({pusherX, -30, 0}, {0, -1, 0}, hit, 20));
                EXPECT_EQ(hit.gameObject->Name(), "Pusher") << "seen where it was put";
            }
            Steps(1);
        }
        EXPECT_GT(crate->GetTransform().Position().x, 0.5f) << "pushed along with the pusher";
    }
}

}  // namespace
}  // namespace Engine::Testing
