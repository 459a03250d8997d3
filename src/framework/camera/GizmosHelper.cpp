/*
 * Sets the shared debug-drawing colour for the length of one call and lets a destructor put the
 * old one back; sphere drawing goes through the same path.
 */
#include "framework/camera/GizmosHelper.h"

#include "platform/render/Gizmos.h"

namespace Lumeno {

void GizmosHelper::ActionInRequiredColor(Engine::Color color, const std::function<void()>& action) {
    struct Restore {
        Engine::Color previous;
        ~Restore() { Engine::Gizmos::SetColor(previous); }
    } restore{Engine::Gizmos::GetColor()};
    Engine::Gizmos::SetColor(color);
    // An empty function is skipped, since calling it would throw.
    if (action) action();
}

void GizmosHelper::DrawSphere(Engine::Vector3 position, float radius, Engine::Color color) {
    ActionInRequiredColor(color, [&] { Engine::Gizmos::DrawSphere(position, radius); });
}

}  // namespace Lumeno
