#pragma once
// Switches a runner between its animated body (state machine on, the main collider and main rigid
// body carrying the runner) and a ragdoll (state machine off, main collider off, main body frozen,
// the limb bodies free under physics). The limb bodies are every rigid body on `root` or below it
// whose object lies on the "Ragdoll" layer, gathered once when the component is created; bodies on
// other layers there (props, fist zones) are never touched.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

class RagdollController final : public Engine::Component {
    ENGINE_COMPONENT(RagdollController)
public:
    struct Settings {
        /// Top bone of the ragdoll hierarchy.
        Engine::Ref<Engine::Transform> root;
        Engine::Ref<Engine::Collider> mainCollider;
        /// Must not lie on the "Ragdoll" layer.
        Engine::Ref<Engine::Rigidbody> mainRigidobdy;
        Engine::Ref<Engine::Animator> animationController;
        /// Ragdoll state applied when the component is created.
        bool isActiveByDefault = false;
    };
    Settings settings;

    RagdollController() = default;
    explicit RagdollController(Settings s) : settings(std::move(s)) {}

    /// On: animation and main collider off, main body kinematic, limbs dynamic from a standstill.
    /// Off: limbs stopped and kinematic again (the animation drives them), main collider and body back.
    void SetActiveRagdoll(bool isActive);
    Engine::Transform* Root() const { return settings.root.Get(); }
    bool IsActive() const { return _isActive; }

    void OnCreated() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    std::vector<Engine::Ref<Engine::Rigidbody>> _rigidBodies;
    bool _isActive = false;
};
