/*
 * Finds the world-space, axis-aligned bounds of an area's box by transforming its eight corners,
 * which also covers rotation.
 */
#include "platform/navigation/NavigationArea.h"

#include <limits>

#include "platform/core/Transform.h"

namespace Engine {

void NavigationArea::Bounds(Vector3& min, Vector3& max) const {
    const Transform& t = GetTransform();
    min = Vector3(std::numeric_limits<float>::max());
    max = Vector3(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        // The low three bits of corner choose the signs: corner 5 (binary 101) gives (1, -1, 1).
        const Vector3 local = _settings.center + _settings.size * 0.5f *
                                                     Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vector3 w = t.TransformPoint(local);
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}

}  // namespace Engine
