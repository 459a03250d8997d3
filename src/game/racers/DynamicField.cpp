#include "game/racers/DynamicField.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Tarvex {

void DynamicField::OnFrame() {
    const float t = Engine::Math::Clamp01(settings.alignmentSpeed * Engine::Time::DeltaTime());
    const Engine::Quaternion current = GetTransform().Rotation();
    Engine::Quaternion base{1, 0, 0, 0};
    // q and -q are the same orientation; blend toward the nearer one so the object takes the short way.
    if (glm::dot(current, base) < 0.f) base = -base;
    GetTransform().SetRotation(glm::normalize(current * (1.f - t) + base * t));
}

}  // namespace Tarvex
