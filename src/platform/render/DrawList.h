#pragma once
// What one frame of the scene asks of GL, after culling and sorting: instanced batches for the
// shadow pass, the opaque pass and the transparent pass, the model matrices they read (one per
// instance, every pass in one buffer) and the frame's lighting. Built by the renderer, issued by
// ScenePass; kept after the frame so that the render benchmark can issue the same draws bare.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/ShadowRegion.h"

namespace Engine {

struct DrawBatch {
    unsigned vao = 0;
    int indexCount = 0;
    int firstInstance = 0;  // into DrawList::instances
    int instanceCount = 0;
    Color color{1, 1, 1, 1};
    unsigned texture = 0;   // 0: plain colour
    bool shadowed = false;  // reads the shadow map
    ScreenRect scissor{};   // drawn only there; empty: everywhere
    // Drawn after the same instances' shadowed part, which filled its scissor rectangle: a depth
    // test of "less" leaves those pixels alone.
    bool outsideShadowedPart = false;
};

struct DrawList {
    std::vector<Matrix4> instances;
    std::vector<DrawBatch> casters, opaque, transparent;

    // The frame's view and light.
    Matrix4 viewProjection{1};
    bool frontFaceCcw = false;
    Vector3 cameraPosition{0};
    Vector3 lightDirection{0, -1, 0};  // the way the light travels
    Vector3 lightColor{1};             // times the intensity
    Vector3 ambient{0};
    Vector3 fogColor{0};
    Vector2 fogRange{0};
    bool fog = false;
    float shadowStrength = 0;
    bool shadows = false;  // the shadow map was drawn this frame
    Matrix4 lightViewProjection{1};
    Matrix4 worldToShadow{1};

    /// Draw calls the list makes: one per batch.
    int DrawCalls() const { return static_cast<int>(casters.size() + opaque.size() + transparent.size()); }
    void Clear();
};

}  // namespace Engine
