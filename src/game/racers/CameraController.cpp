/*
 * Records the offset to the target once, then covers a share of the remaining way on each physics
 * step.
 */
#include "game/racers/CameraController.h"

#include <glm/glm.hpp>

#include "platform/core/Time.h"

namespace Tarvex {

void CameraController::OnStart() {
    if (Engine::Transform* target = settings.target.Get()) _offset = GetTransform().Position() - target->Position();
}

void CameraController::OnPhysicsStep() { FollowTarget(); }

void CameraController::FollowTarget() {
    Engine::Transform* target = settings.target.Get();
    if (!target) return;
    // A 0.02 s step at followSpeed 5 covers 0.1 of the way; the clamp prevents overshooting.
    const float t = Engine::Math::Clamp01(Engine::Time::FixedDeltaTime() * settings.followSpeed);
    GetTransform().SetPosition(glm::mix(GetTransform().Position(), target->Position() + _offset, t));
}

}  // namespace Tarvex
