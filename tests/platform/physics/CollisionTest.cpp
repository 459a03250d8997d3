/*
 * Sends boxes into each other, into static ones or onto the ground, step by step, and checks which
 * collision notifications come out and what they carry. Recorders attached to the objects keep the
 * collisions they receive, and those given the shared list heard also add a line to it, which the
 * tests read back with Take. Expected lines are compared as whole ordered lists, so a repeated,
 * extra or misordered notification fails too. Tests that loop over cases clear away the objects of
 * one pass before the next, because the passes reuse the same places and names.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using CollisionTest = PhysicsTest;
using Lines = std::vector<std::string>;

// The velocity a collision reports is each body's before the step that brought them together,
// for a kinematic body (whose velocity is its driven motion) as for a dynamic one.
TEST_F(CollisionTest, TheRelativeVelocityOfAContactIsTheBodiesBeforeTheirStep) {
    Physics::SetGravity(Vector3(0));
    struct Case {
        const char* name;
        bool kinematic;  // A is driven by MovePosition, or thrown
    };
    for (const Case& c : {Case{"kinematic driven", true}, Case{"dynamic thrown", false}}) {
        SCOPED_TRACE(c.name);
        GameObject* a = Box("A", {0, 0, 0}, {.isKinematic = c.kinematic});
        GameObject* b = Box("B", {3, 0, 0}, {});
        // Only B listens, so the expected sign is B's view: A's velocity minus B's own, 3 - 0 =
        // +3.
        auto* rb = b->AddComponent<CallbackRecorder>(&heard);
        auto* body = a->GetComponent<Rigidbody>();
        if (!c.kinematic) body->SetVelocity({3, 0, 0});
        // Stops at the first contact. The driven target advances 0.06 per step of 0.02 s, which is
        // 3 per second, the same speed as the throw. The unit boxes start 2 apart, so they meet
        // after about 34 steps, well within the 60.
        for (int i = 1; i <= 60 && rb->collisions.empty(); ++i) {
            if (c.kinematic) body->MovePosition({0.06f * static_cast<float>(i), 0, 0});
            Steps(1);
        }
        ASSERT_EQ(rb->collisions.size(), 1u);
        EXPECT_NEAR(rb->collisions[0].relativeVelocity.x, 3.f, 0.2f) << "A comes at B";
        GameObject::DestroyImmediate(a);
        GameObject::DestroyImmediate(b);
        Take();
    }
}

TEST_F(CollisionTest, FirstContactReportsPointsOnTheTouchingFacesToBothSides) {
    Physics::SetGravity(Vector3(0));
    GameObject* a = Box("A", {0, 0, 0}, {});
    // Raising B by 0.2 makes the faces overlap only in part: A spans y -0.5 to 0.5 and B -0.3 to
    // 0.7, so contact points must lie between -0.3 and 0.5. The bounds below add 0.01 to each end.
    GameObject* b = Box("B", {3, 0.2f, 0}, {});
    auto* ra = a->AddComponent<CallbackRecorder>(&heard);
    auto* rb = b->AddComponent<CallbackRecorder>(&heard);
    a->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    Steps(60);
    ASSERT_EQ(Take(), (Lines{"A: collision B", "B: collision A"}));

    const Collision& seenByA = ra->collisions[0];
    EXPECT_EQ(seenByA.rigidbody, b->GetComponent<Rigidbody>());
    EXPECT_EQ(seenByA.collider, b->GetComponent<BoxCollider>());
    ASSERT_GT(seenByA.ContactCount(), 0u);
    // The same rule seen from the moving side: B's 0 minus A's 4 gives about -4.
    EXPECT_GT(seenByA.relativeVelocity.x, -4.5f);
    EXPECT_LT(seenByA.relativeVelocity.x, -3.5f) << "B comes at A";
    // Points are measured from the position recorded with the collision, not from A's transform,
    // since the boxes can move on during the rest of the 60 steps.
    for (const ContactPoint& p : seenByA.contacts) {
        // On the faces between the boxes: right of A, left of B, and where their y ranges overlap.
        EXPECT_NEAR(p.point.x - ra->positions[0].x, 0.5f, 0.1f);
        EXPECT_GE(p.point.y, -0.31f);
        EXPECT_LE(p.point.y, 0.51f);
        EXPECT_NEAR(p.normal.x, -1.f, 1e-3f) << "from B toward A";
        EXPECT_EQ(p.thisCollider, a->GetComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider, b->GetComponent<BoxCollider>());
    }
    const Collision& seenByB = rb->collisions[0];
    ASSERT_EQ(seenByB.ContactCount(), seenByA.ContactCount());
    // Both sides describe one contact: the same points in the same order, compared exactly, with
    // the normal reversed and this and other swapped.
    for (std::size_t i = 0; i < seenByB.ContactCount(); ++i) {
        EXPECT_EQ(seenByB.GetContact(i).point, seenByA.GetContact(i).point);
        EXPECT_NEAR(seenByB.GetContact(i).normal.x, 1.f, 1e-3f);
        EXPECT_EQ(seenByB.GetContact(i).thisCollider, b->GetComponent<BoxCollider>());
    }
    // The count itself is the first index out of range, and GetContact must throw for it.
    EXPECT_THROW(seenByB.GetContact(seenByB.ContactCount()), ArgumentError);
}

TEST_F(CollisionTest, ContactPointSideTellsLeftFromRight) {
    // A runner pushed sideways into a post sees the contact on the post's side of its centre.
    for (float side : {-1.f, 1.f}) {
        Runtime::Reset();
        Physics::SetGravity(Vector3(0));
        GameObject* runner = Box("Runner", {0, 0, 0}, {});
        auto* recorder = runner->AddComponent<CallbackRecorder>();
        StaticBox("Post", {side * 2, 0, 0});
        runner->GetComponent<Rigidbody>()->SetVelocity({side * 3, 0, 0});
        Steps(40);
        ASSERT_EQ(recorder->collisions.size(), 1u);
        const float x = recorder->collisions[0].GetContact(0).point.x;
        // Compares two truth values, so one line covers both sides: for side -1 the point must not
        // be to the right of the runner's centre, and for side 1 it must be.
        EXPECT_EQ(x > recorder->positions[0].x, side > 0);
    }
}

TEST_F(CollisionTest, ResumedContactEntersAgainWhileLastingContactDoesNot) {
    Ground();
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {});
    crate->AddComponent<CallbackRecorder>(&heard);
    Steps(100);
    EXPECT_EQ(Take(), (Lines{"Crate: collision Ground"}));
    // VelocityChange adds 6 to the upward speed whatever the crate's mass. With gravity of 9.81 it
    // is in the air for about 1.2 s, some 61 steps, so it lands again within the next 100 and the
    // contact is a new one.
    crate->GetComponent<Rigidbody>()->AddForce({0, 6, 0}, ForceMode::VelocityChange);
    Steps(100);
    EXPECT_EQ(Take(), (Lines{"Crate: collision Ground"}));
}

TEST_F(CollisionTest, KinematicAgainstStaticAndIgnoredLayersReportNothing) {
    GameObject* wall = StaticBox("Wall", {0, 0, 0});
    wall->AddComponent<CallbackRecorder>(&heard);
    GameObject* mover = Box("Mover", {-3, 0, 0}, {.isKinematic = true});
    mover->AddComponent<CallbackRecorder>(&heard);
    Layers::SetLayerName(9, "Ghosts");
    GameObject* ghost = Box("Ghost", {0, 3, 0}, {});
    ghost->SetLayer(9);
    ghost->AddComponent<CallbackRecorder>(&heard);
    Layers::IgnoreLayerCollision(9, Layers::kDefault);
    // The targets run from x -3 to 2.9, so the mover is driven right through the wall while the
    // ghost falls onto the same spot from above.
    for (int i = 0; i < 60; ++i) {
        mover->GetComponent<Rigidbody>()->MovePosition({-3 + i * 0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(Take(), Lines{});
    // Silence alone could mean the ghost never got there. A centre below -1 puts its top under the
    // wall's bottom at -0.5, so it has passed all the way through.
    EXPECT_LT(ghost->GetTransform().Position().y, -1.f) << "fell through the wall";
}

TEST_F(CollisionTest, CompoundChildReportsItselfAndNotifiesTheBodyObject) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform().SetPosition({0, 2, 0});
    cart->AddComponent<Rigidbody>();
    cart->AddComponent<CallbackRecorder>(&heard);
    GameObject* wheel = GameObject::Create("Wheel", cart->GetTransform());
    wheel->GetTransform().SetLocalPosition({0, -1, 0});
    wheel->AddComponent<SphereCollider>();
    wheel->AddComponent<CallbackRecorder>(&heard);
    GameObject* top = GameObject::Create("Top", cart->GetTransform());
    top->GetTransform().SetLocalPosition({0, 1, 0});
    top->AddComponent<BoxCollider>();
    Steps(100);
    // Wheel and Top have no Rigidbody of their own, so their colliders belong to Cart's body. The
    // object holding the touching collider is told first, then the one holding the body, once
    // each.
    EXPECT_EQ(heard, (Lines{"Wheel: collision Ground", "Cart: collision Ground"}));
}

// A body whose colliders change after it was placed (one added to it, the first it took or another
// removed) touches and is hit with those it has now, each named as itself.
TEST_F(CollisionTest, ABodyWhoseCollidersChangeNamesThoseItHasNow) {
    enum class Change { AddWheel, RemoveWheel, RemoveTop };
    for (const Change change : {Change::AddWheel, Change::RemoveWheel, Change::RemoveTop}) {
        SCOPED_TRACE(static_cast<int>(change));
        GameObject* ground = Ground();
        GameObject* cart = GameObject::Create("Cart");
        cart->GetTransform().SetPosition({0, 2, 0});
        cart->AddComponent<Rigidbody>();
        auto* recorder = cart->AddComponent<CallbackRecorder>();
        GameObject* wheel = GameObject::Create("Wheel", cart->GetTransform());
        wheel->GetTransform().SetLocalPosition({0, -1, 0});
        if (change != Change::AddWheel) wheel->AddComponent<SphereCollider>();
        GameObject* top = GameObject::Create("Top", cart->GetTransform());
        top->GetTransform().SetLocalPosition({0, 1, 0});
        top->AddComponent<BoxCollider>();
        // Without this step the change would be part of the first setup, and no placed body would
        // be altered.
        Steps(1);  // the body takes what it has
        if (change == Change::AddWheel) wheel->AddComponent<SphereCollider>();
        if (change == Change::RemoveWheel) GameObject::DestroyImmediate(wheel);
        if (change == Change::RemoveTop) GameObject::DestroyImmediate(top);
        // The collider expected to land. It is looked up after the change because an added wheel
        // has none before, and the condition avoids reading the wheel once it is destroyed. With
        // the wheel gone Top lands instead, leaving the cart's own origin about 0.5 below the
        // ground.
        const Collider* low = (change == Change::RemoveWheel ? top : wheel)->GetComponent<Collider>();
        Steps(100);
        ASSERT_EQ(recorder->collisions.size(), 1u);
        ASSERT_FALSE(recorder->collisions[0].contacts.empty());
        EXPECT_EQ(recorder->collisions[0].contacts[0].thisCollider, low);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
        // The ray comes from above and must name the highest collider left: Top, or the wheel once
        // Top is removed. The destroyed Top is not read in that case.
        EXPECT_EQ(hit.collider, change == Change::RemoveTop ? low : top->GetComponent<Collider>());
        GameObject::DestroyImmediate(cart);
        GameObject::DestroyImmediate(ground);
    }
}

/// Reacts to its first contact by removing the object it touched, or its own.
class Remover : public Component {
    ENGINE_COMPONENT(Remover)
public:
    enum class What { DestroyOther, DeactivateOther, DestroySelf } what = What::DestroyOther;
    // Runs while collisions are being reported, so the ground may vanish when the other crate has
    // touched it in the same step. DestroySelf destroys the object this component sits on, so
    // nothing may use its members after the switch.
    void OnCollisionEnter(const Collision& c) override {
        switch (what) {
            case What::DestroyOther: GameObject::DestroyImmediate(c.gameObject); break;
            case What::DeactivateOther: c.gameObject->SetActive(false); break;
            case What::DestroySelf: GameObject::DestroyImmediate(&GetGameObject()); break;
        }
    }
};

TEST_F(CollisionTest, CollisionCallbacksMayRemoveEitherObject) {
    for (auto what : {Remover::What::DestroyOther, Remover::What::DeactivateOther, Remover::What::DestroySelf}) {
        SCOPED_TRACE(static_cast<int>(what));
        Runtime::Reset();
        heard.clear();
        Ground();
        // Two crates land at once; each removes something on its first contact.
        for (float x : {-1.f, 1.f}) {
            // Both crates start 0.02 above rest at equal height, so they touch down in the same
            // step.
            GameObject* crate = Box(x < 0 ? "Left" : "Right", {x, 0.52f, 0}, {});
            crate->AddComponent<Remover>()->what = what;
            crate->AddComponent<CallbackRecorder>(&heard);
        }
        Steps(30);
        const Lines lines = Take();
        // An upper bound only: whether a recorder still hears a contact whose object was just
        // removed is left open, but no crate may report twice.
        EXPECT_LE(lines.size(), 2u);
        if (what == Remover::What::DestroySelf) {
            EXPECT_EQ(GameObject::Find("Left"), nullptr);
            EXPECT_EQ(GameObject::Find("Right"), nullptr);
        } else {
            // Passes whether Find returns nothing or an inactive ground, so one check serves both
            // ways of removing it.
            EXPECT_FALSE(GameObject::Find("Ground") && GameObject::Find("Ground")->ActiveInHierarchy());
            // With the ground gone, both crates fall.
            for (const char* name : {"Left", "Right"})
                EXPECT_LT(GameObject::Find(name)->GetTransform().Position().y, 0.f) << name;
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
