/*
 * Gathers the limb bodies once at creation, then switches animator, main collider, main body and
 * limbs together in SetActiveRagdoll. OnCreated ends with that same call, so the default state
 * reaches the freshly gathered limbs. A body added under the root later is not in the list and is
 * not switched.
 */
#include "game/racers/RagdollController.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"

void RagdollController::OnCreated() {
    // Emptied first, so a repeated call cannot list a limb twice.
    _rigidBodies.clear();
    if (Engine::Transform* root = Root()) {
        const int ragdollLayer = Engine::Layers::NameToLayer("Ragdoll");
        for (Engine::Rigidbody* body : root->GetGameObject().GetComponentsInChildren<Engine::Rigidbody>())
            if (body->GetGameObject().Layer() == ragdollLayer) _rigidBodies.emplace_back(body);
    }
    SetActiveRagdoll(settings.isActiveByDefault);
}

void RagdollController::SetActiveRagdoll(bool isActive) {
    _isActive = isActive;
    if (Engine::Animator* animator = settings.animationController.Get()) animator->SetEnabled(!isActive);
    if (Engine::Collider* collider = settings.mainCollider.Get()) collider->SetEnabled(!_isActive);
    if (Engine::Rigidbody* body = settings.mainRigidobdy.Get()) body->SetIsKinematic(isActive);
    for (const Engine::Ref<Engine::Rigidbody>& limb : _rigidBodies) {
        Engine::Rigidbody* body = limb.Get();
        // A reference that no longer resolves is skipped; the other limbs still switch.
        if (!body) continue;
        // Both speeds are zeroed in either direction, so no motion from the previous state carries
        // over.
        body->SetVelocity(Engine::Vector3(0));
        body->SetAngularVelocity(Engine::Vector3(0));
        body->SetIsKinematic(!_isActive);
        body->SetDetectCollisions(_isActive);
        body->SetInterpolation(isActive ? Engine::RigidbodyInterpolation::Interpolate
                                        : Engine::RigidbodyInterpolation::None);
    }
}

void RagdollController::VisitRefs(Engine::RefVisitor& v) {
    v(settings.root);
    v(settings.mainCollider);
    v(settings.mainRigidobdy);
    v(settings.animationController);
    v(_rigidBodies);
}
