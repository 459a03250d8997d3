#pragma once
// Draws the particles of the given effects as soft round quads facing the camera, blended, all of
// them sorted back to front, after the scene's transparent objects.
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

class ParticleSystem;

class ParticleRenderer {
public:
    struct View {
        Matrix4 viewProjection{1};
        Vector3 position{0}, right{1, 0, 0}, up{0, 1, 0};
    };
    static void Draw(const std::vector<const ParticleSystem*>& systems, const View& view);
    static void ReleaseGpu();
};

}  // namespace Engine
