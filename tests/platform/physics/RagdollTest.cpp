#include <gtest/gtest.h>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

struct Limb {
    const char* name;
    const char* parent;  // null: the runner itself
    Vector3 position;    // relative to the runner
    Vector3 size;
    Vector3 anchor;  // joint point relative to the limb, toward its parent
    bool hinge;
};

// Ten limb bodies: pelvis, chest, head, two upper and two lower arms, two thighs, one shin.
const Limb kLimbs[] = {
    {"Pelvis", nullptr, {0, 1.0f, 0}, {0.4f, 0.3f, 0.25f}, {0, 0, 0}, false},
    {"Chest", "Pelvis", {0, 1.4f, 0}, {0.45f, 0.45f, 0.25f}, {0, -0.22f, 0}, false},
    {"Head", "Chest", {0, 1.8f, 0}, {0.25f, 0.25f, 0.25f}, {0, -0.15f, 0}, false},
    {"UpperArmL", "Chest", {-0.4f, 1.55f, 0}, {0.3f, 0.12f, 0.12f}, {0.15f, 0, 0}, false},
    {"LowerArmL", "UpperArmL", {-0.7f, 1.55f, 0}, {0.3f, 0.1f, 0.1f}, {0.15f, 0, 0}, true},
    {"UpperArmR", "Chest", {0.4f, 1.55f, 0}, {0.3f, 0.12f, 0.12f}, {-0.15f, 0, 0}, false},
    {"LowerArmR", "UpperArmR", {0.7f, 1.55f, 0}, {0.3f, 0.1f, 0.1f}, {-0.15f, 0, 0}, true},
    {"ThighL", "Pelvis", {-0.12f, 0.65f, 0}, {0.15f, 0.4f, 0.15f}, {0, 0.2f, 0}, false},
    {"ThighR", "Pelvis", {0.12f, 0.65f, 0}, {0.15f, 0.4f, 0.15f}, {0, 0.2f, 0}, false},
    {"ShinL", "ThighL", {-0.12f, 0.25f, 0}, {0.12f, 0.4f, 0.12f}, {0, 0.2f, 0}, true},
};

class RagdollTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        runner = GameObject::Create("Runner");
        runner->GetTransform().SetPosition({0, 0, 0});
        mainCollider =
            runner->AddComponent<CapsuleCollider>(CapsuleCollider::Settings{.center = {0, 1, 0}, .radius = 0.3f});
        mainBody =
            runner->AddComponent<Rigidbody>(Rigidbody::Settings{.constraints = RigidbodyConstraints::FreezeRotation});
        for (const Limb& l : kLimbs) {
            Transform& parent = l.parent ? GameObject::Find(l.parent)->GetTransform() : runner->GetTransform();
            GameObject* g = GameObject::Create(l.name, parent);
            g->SetLayer(Layers::kRagdoll);
            g->GetTransform().SetPosition(l.position);
            g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = l.size});
            auto* body =
                g->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true, .detectCollisions = false});
            limbs.push_back(body);
            if (!l.parent) continue;
            JointSettings js{.connectedBody = GameObject::Find(l.parent)->GetComponent<Rigidbody>(),
                             .anchor = l.anchor,
                             .axis = glm::normalize(l.anchor)};
            if (l.hinge)
                g->AddComponent<HingeJoint>(
                    HingeJoint::Settings{.joint = js, .useLimits = true, .minAngle = -90, .maxAngle = 0});
            else g->AddComponent<CharacterJoint>(CharacterJoint::Settings{.joint = js});
        }
    }

    void SetRagdoll(bool on) {
        mainCollider->SetEnabled(!on);
        mainBody->SetIsKinematic(on);
        for (Rigidbody* b : limbs) {
            b->SetVelocity(Vector3(0));
            b->SetAngularVelocity(Vector3(0));
            b->SetIsKinematic(!on);
            b->SetDetectCollisions(on);
        }
    }

    /// For every joint: its anchor on the limb and the same point fixed on the parent limb.
    struct Hold {
        Transform* limb;
        Vector3 anchor;
        Transform* parent;
        Vector3 onParent;
    };
    std::vector<Hold> Holds() {
        std::vector<Hold> out;
        for (const Limb& l : kLimbs) {
            if (!l.parent) continue;
            Transform& t = GameObject::Find(l.name)->GetTransform();
            Transform& p = GameObject::Find(l.parent)->GetTransform();
            const Vector3 world = t.TransformPoint(l.anchor);
            out.push_back({&t, l.anchor, &p, glm::inverse(p.Rotation()) * (world - p.Position())});
        }
        return out;
    }
    static float Gap(const Hold& h) {
        return glm::distance(h.limb->TransformPoint(h.anchor),
                             h.parent->Position() + h.parent->Rotation() * h.onParent);
    }

    GameObject* runner = nullptr;
    CapsuleCollider* mainCollider = nullptr;
    Rigidbody* mainBody = nullptr;
    std::vector<Rigidbody*> limbs;
};

TEST_F(RagdollTest, KinematicLimbsFollowTheRunner) {
    Steps(30);
    for (int i = 0; i < 50; ++i) {
        mainBody->MovePosition(mainBody->Position() + Vector3(0, 0, 0.1f));
        Steps(1);
    }
    Steps(2);
    for (Rigidbody* b : limbs) {
        EXPECT_NEAR(b->GetTransform().Position().z, 5.f, 0.02f) << b->GetGameObject().Name();
        EXPECT_NEAR(b->Position().z, 5.f, 0.02f) << b->GetGameObject().Name() << " body";
    }
}

TEST_F(RagdollTest, SwitchedToDynamicTheRagdollFallsAndStaysJoined) {
    Steps(10);
    const std::vector<Hold> holds = Holds();
    for (const Hold& h : holds) ASSERT_LT(Gap(h), 1e-4f);
    // Tip the runner over as it switches, so the limbs have somewhere to fall.
    SetRagdoll(true);
    limbs[1]->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    Steps(200);
    const float pelvisStart = kLimbs[0].position.y;
    EXPECT_LT(limbs[0]->GetTransform().Position().y, pelvisStart - 0.5f) << "the ragdoll collapsed";
    for (Rigidbody* b : limbs) {
        EXPECT_GT(b->GetTransform().Position().y, 0.f) << b->GetGameObject().Name() << " stays above the ground";
        EXPECT_LT(glm::length(b->Velocity()), 0.5f) << b->GetGameObject().Name() << " came to rest";
    }
    for (const Hold& h : holds) EXPECT_LT(Gap(h), 0.05f) << h.limb->GetGameObject().Name();
    EXPECT_NEAR(runner->GetTransform().Position().y, 0, 0.06f) << "the kinematic main body stays where it was";

    // Switched back, the limbs are carried by the runner again.
    SetRagdoll(false);
    Steps(20);
    for (Rigidbody* b : limbs) EXPECT_TRUE(b->IsKinematic());
    EXPECT_NEAR(runner->GetTransform().Position().y, 0, 0.06f);
    // Holding no dynamic limb any more, the limbs leave the simulation again: a move of the runner
    // costs the sync its own body only (its collider moves with it).
    runner->GetTransform().Translate({0, 0, 1});
    EXPECT_FALSE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, 0.1f));
    EXPECT_EQ(Physics::LastSyncVisits(), 1u);
}

TEST_F(RagdollTest, KnockedDownAgainFurtherOnTheRagdollFallsWhereTheRunnerIsNow) {
    Steps(10);
    const std::vector<Hold> holds = Holds();
    SetRagdoll(true);
    Steps(100);
    SetRagdoll(false);
    Steps(5);
    // Up again, the runner runs on; its limbs are carried along, out of the simulation.
    for (int i = 0; i < 30; ++i) {
        mainBody->MovePosition(mainBody->Position() + Vector3(0, 0, 0.1f));
        Steps(1);
    }
    SetRagdoll(true);
    Steps(100);
    for (Rigidbody* b : limbs) {
        EXPECT_NEAR(b->GetTransform().Position().z, 3.f, 1.f) << b->GetGameObject().Name() << " fell where it was";
        EXPECT_NEAR(b->Position().z, b->GetTransform().Position().z, 1e-3f) << b->GetGameObject().Name();
    }
    for (const Hold& h : holds) EXPECT_LT(Gap(h), 0.05f) << h.limb->GetGameObject().Name();
}

TEST_F(RagdollTest, AKinematicAnchorThatDetectsNothingStillHoldsADynamicBody) {
    // Kept out of the simulation while it holds only kinematic limbs, the anchor must come in as
    // soon as a joint makes it hold a dynamic body.
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->GetTransform().SetPosition({5, 3, 0});
    anchor->AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(0.2f)});
    auto* anchorBody =
        anchor->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true, .detectCollisions = false});
    GameObject* weight = Box("Weight", {5, 2, 0}, {});
    weight->AddComponent<CharacterJoint>(
        CharacterJoint::Settings{.joint = {.connectedBody = anchorBody, .anchor = {0, 1, 0}, .axis = {0, 1, 0}}});
    Steps(100);
    EXPECT_NEAR(weight->GetTransform().Position().y, 2.f, 0.05f) << "held, not fallen";
    // Carried off by code, the anchor takes the weight along.
    for (int i = 0; i < 50; ++i) {
        anchor->GetTransform().Translate({0, 0, 0.02f});
        Steps(1);
    }
    EXPECT_NEAR(glm::distance(weight->GetTransform().Position(), anchor->GetTransform().Position()), 1.f, 0.05f);
    EXPECT_GT(weight->GetTransform().Position().z, 0.3f) << "swinging after the anchor";
}

}  // namespace
}  // namespace Engine::Testing
