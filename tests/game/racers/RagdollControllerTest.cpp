/*
 * Checks the switch between a runner moved by its animator and main body and one whose limbs fall
 * as separate physics bodies. Runner builds the whole hierarchy in code, Limb and Ragdoll reach
 * into it, and ExpectState compares both halves, which must always be in opposite modes.
 * ExpectUntouched covers the bodies below the root that the switch must leave alone. The tests go
 * through repeated switches, real falling under gravity and copies made from a template.
 */
#include <gtest/gtest.h>

#include "game/racers/RagdollController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "support/TestWorld.h"

namespace {

using Engine::GameObject;
using Engine::Rigidbody;
using Engine::RigidbodyInterpolation;
using Engine::Vector3;

// A runner in the air: main capsule and body, an animator, a ragdoll root with two limbs, a prop
// body below the root on another layer and a limb whose object is inactive.
class RagdollControllerTest : public Engine::Testing::TestWorld {
protected:
    GameObject* Body(const char* name, Engine::Transform& parent, int layer, Vector3 position) {
        GameObject* g = GameObject::Create(name, parent);
        g->SetLayer(layer);
        g->GetTransform().SetPosition(position);
        g->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = Vector3(0.3f)});
        // Bodies start kinematic and without collision detection, the same as a limb at rest. For
        // those that are not limbs, any change from these values shows that the switch reached
        // them.
        g->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true, .detectCollisions = false});
        return g;
    }

    /// Builds the runner under `parent` (a template when given one), the controller added last.
    GameObject* Runner(GameObject* runner, bool activeByDefault = false) {
        runner->GetTransform().SetPosition({0, 5, 0});
        auto* collider =
            runner->AddComponent<Engine::CapsuleCollider>(Engine::CapsuleCollider::Settings{.radius = 0.3f});
        auto* body = runner->AddComponent<Rigidbody>();
        auto* animator = runner->AddComponent<Engine::Animator>();
        GameObject* root = GameObject::Create("Pelvis", runner->GetTransform());
        root->SetLayer(Engine::Layers::kRagdoll);
        Body("ThighL", root->GetTransform(), Engine::Layers::kRagdoll, {-0.2f, 4.5f, 0});
        Body("ThighR", root->GetTransform(), Engine::Layers::kRagdoll, {0.2f, 4.5f, 0});
        // Shares the root with the thighs but not their layer, so being below the root is not
        // enough to count as a limb.
        Body("Hammer", root->GetTransform(), Engine::Layers::kDefault, {1, 5, 0});
        // Has the right layer but is inactive when the controller is added, which keeps it out of
        // the limbs.
        Body("Hidden", root->GetTransform(), Engine::Layers::kRagdoll, {0, 6, 0})->SetActive(false);
        // The settings hold pointers to the collider, body, animator and root made above, so those
        // must exist first.
        runner->AddComponent<RagdollController>(RagdollController::Settings{.root = &root->GetTransform(),
                                                                            .mainCollider = collider,
                                                                            .mainRigidobdy = body,
                                                                            .animationController = animator,
                                                                            .isActiveByDefault = activeByDefault});
        return runner;
    }

    static Rigidbody& Limb(GameObject& runner, const char* name) {
        // Nothing is checked for null here: the name must be that of a direct child of Pelvis.
        // Inactive children are found too, as Hidden is looked up this way.
        return *runner.GetTransform().Find("Pelvis")->Find(name)->GetGameObject().GetComponent<Rigidbody>();
    }
    static RagdollController& Ragdoll(GameObject& runner) { return *runner.GetComponent<RagdollController>(); }

    /// The switchable state of the runner: animator, main collider, main body, then every limb.
    static void ExpectState(GameObject& runner, bool on) {
        EXPECT_EQ(Ragdoll(runner).IsActive(), on);
        EXPECT_EQ(runner.GetComponent<Engine::Animator>()->Enabled(), !on);
        EXPECT_EQ(runner.GetComponent<Engine::CapsuleCollider>()->Enabled(), !on);
        // The main body is kinematic exactly when the limbs are not, so only one side is moved by
        // physics at a time.
        EXPECT_EQ(runner.GetComponent<Rigidbody>()->IsKinematic(), on);
        for (const char* name : {"ThighL", "ThighR"}) {
            Rigidbody& limb = Limb(runner, name);
            EXPECT_EQ(limb.IsKinematic(), !on) << name;
            EXPECT_EQ(limb.DetectCollisions(), on) << name;
            EXPECT_EQ(limb.Interpolation(), on ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None)
                << name;
        }
    }
    /// Bodies that are not limbs keep what they were built with.
    static void ExpectUntouched(GameObject& runner) {
        for (const char* name : {"Hammer", "Hidden"}) {
            Rigidbody& body = Limb(runner, name);
            EXPECT_TRUE(body.IsKinematic()) << name;
            EXPECT_FALSE(body.DetectCollisions()) << name;
            EXPECT_EQ(body.Interpolation(), RigidbodyInterpolation::None) << name;
        }
    }
};

TEST_F(RagdollControllerTest, SwitchesBetweenTheAnimatedBodyAndTheLimbs) {
    for (bool byDefault : {false, true}) {
        SCOPED_TRACE(byDefault ? "on by default" : "off by default");
        GameObject& runner = *Runner(GameObject::Create("Runner"), byDefault);
        ExpectState(runner, byDefault);
        // Switching away from the default and back covers both directions from each starting
        // state, and shows that a round trip leaves nothing behind.
        Ragdoll(runner).SetActiveRagdoll(!byDefault);
        ExpectState(runner, !byDefault);
        Ragdoll(runner).SetActiveRagdoll(byDefault);
        ExpectState(runner, byDefault);
        ExpectUntouched(runner);
        GameObject::DestroyImmediate(&runner);
    }
}

TEST_F(RagdollControllerTest, LimbsFallFreelyAndStartFromAStandstillAtEverySwitch) {
    GameObject& runner = *Runner(GameObject::Create("Runner"));
    Ragdoll(runner).SetActiveRagdoll(true);
    const float startY = Limb(runner, "ThighL").GetTransform().Position().y;
    // Twenty steps are 0.4 s. With gravity near 9.81 a free fall covers about 0.78 units and
    // reaches about 3.9 units per second, beyond both bounds below.
    Step(20, 0.02f);
    Rigidbody& thigh = Limb(runner, "ThighL");
    EXPECT_LT(thigh.GetTransform().Position().y, startY - 0.5f) << "an active limb falls under gravity";
    EXPECT_LT(thigh.Velocity().y, -1.f);
    EXPECT_NEAR(runner.GetTransform().Position().y, 5.f, 1e-4f) << "the main body is frozen";

    // Free fall gives the limb linear speed but no spin, so one is set by hand; otherwise the
    // angular check below could pass without a reset.
    thigh.SetAngularVelocity({0, 3, 0});
    // A repeated switch to the same state must not return early: it still has to clear both
    // velocities while leaving the limb dynamic.
    Ragdoll(runner).SetActiveRagdoll(true);  // again, while already on
    EXPECT_EQ(thigh.Velocity(), Vector3(0));
    EXPECT_EQ(thigh.AngularVelocity(), Vector3(0));
    EXPECT_FALSE(thigh.IsKinematic());

    Ragdoll(runner).SetActiveRagdoll(false);
    EXPECT_EQ(thigh.Velocity(), Vector3(0));
    // The main body falls again and carries the limbs, which keep their place on it.
    auto offset = [&] { return thigh.GetTransform().Position().y - runner.GetTransform().Position().y; };
    const float held = offset();
    // In 0.2 s the main body drops about 0.2 units, twice the bound. The limb is a child and
    // kinematic, so its offset stays the same.
    Step(10, 0.02f);
    EXPECT_LT(runner.GetTransform().Position().y, 5.f - 0.1f);
    EXPECT_NEAR(offset(), held, 1e-4f) << "an inactive limb waits for the animation";
    ExpectUntouched(runner);
}

TEST_F(RagdollControllerTest, ACopyOfTheTemplateSwitchesItsOwnLimbs) {
    GameObject& tpl = *Runner(GameObject::CreateTemplate("Runner"));
    GameObject& a = *GameObject::Instantiate(tpl);
    GameObject& b = *GameObject::Instantiate(tpl);
    // The root pointer in the copied settings must lead to the copy's own Pelvis; if it still led
    // to the template's, the switch below would move the wrong limbs.
    EXPECT_EQ(Ragdoll(a).Root(), a.GetTransform().Find("Pelvis"));
    Ragdoll(a).SetActiveRagdoll(true);
    ExpectState(a, true);
    // Both copies come from one template, so limbs shared between them would show up here as a
    // changed second runner.
    ExpectState(b, false);
    ExpectUntouched(a);
    EXPECT_TRUE(Limb(tpl, "ThighL").IsKinematic()) << "the template is never switched";
}

}  // namespace
