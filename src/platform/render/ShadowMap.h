#pragma once
// Directional shadow map for the shadow casters of a frame. The light's orthographic box is fitted
// around all casters' bounds each frame (runners stay close together), extended away from the
// light so the ground below them falls inside; receivers outside the box are lit. Only casters
// whose shadow can reach the camera's view are drawn into it.
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace Engine {

class InstanceBuffer;

class ShadowMap {
public:
    static constexpr int kSize = 1024;

    /// Fits the light's box around the casters' bounds [lo, hi] as seen along `lightDirection`:
    /// sets the list's light view-projection and world-to-shadow-texture matrices. Returns the
    /// box's depth along the light: no shadow reaches farther than that from its caster.
    static float Fit(Vector3 lo, Vector3 hi, Vector3 lightDirection, DrawList& list);
    /// Renders the list's caster batches into the depth texture; the instances are uploaded.
    static void Render(const DrawList& list, const InstanceBuffer& instances);
    /// The depth texture of the last Render.
    static unsigned Texture();
    static void ReleaseGpu();
};

}  // namespace Engine
