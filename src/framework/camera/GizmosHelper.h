#pragma once
// Debug drawing in a chosen colour that leaves the shared debug-drawing colour as it found it.
#include <functional>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace Lumeno {

class GizmosHelper {
public:
    GizmosHelper() = delete;

    /// Runs `action` with the debug-drawing colour set to `color`; the previous colour is back
    /// afterwards, also when `action` throws.
    static void ActionInRequiredColor(Engine::Color color, const std::function<void()>& action);
    /// A solid debug sphere of `radius` at `position`.
    static void DrawSphere(Engine::Vector3 position, float radius, Engine::Color color);
};

}  // namespace Lumeno
