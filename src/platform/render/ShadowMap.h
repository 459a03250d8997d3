#pragma once
// Directional shadow map for the shadow casters of a frame. The light's orthographic box is fitted
// around the casters' bounds each frame (runners stay close together), extended away from the
// light so the ground below them falls inside; receivers outside the box are lit.
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

class ShadowMap {
public:
    struct Caster {
        unsigned vao;
        int indexCount;
        Matrix4 model;
        Vector3 worldMin, worldMax;
    };

    /// Renders the casters' depth as seen along `lightDirection`; false when there is nothing to cast.
    static bool Render(const std::vector<Caster>& casters, Vector3 lightDirection);
    /// World to shadow-map texture space ([0, 1] on every axis) of the last Render.
    static const Matrix4& WorldToShadow();
    /// The depth texture of the last Render.
    static unsigned Texture();
    static void ReleaseGpu();
};

}  // namespace Engine
