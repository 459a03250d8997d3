#pragma once
// Issues a frame's DrawList in two steps. The opaque one uploads its instances, draws the shadow
// map, then the opaque batches into the current framebuffer at the screen's size, marking the
// pixels they cover in the stencil buffer so that what lies behind the scene (the backdrop
// canvases) can skip them. The transparent one blends the transparent batches over whatever is
// there by then, depth writes off. Each batch picks the shader variant it needs (textured or not,
// shadowed or not); the frame's uniforms are set once per variant, a batch's colour per batch.
namespace Engine {

struct DrawList;

class ScenePass {
public:
    /// The stencil value of pixels an opaque batch covered (the rest keep the cleared 0).
    static constexpr int kCovered = 1;

    static void DrawOpaque(const DrawList& list);
    static void DrawTransparent(const DrawList& list);
    static void ReleaseGpu();
};

}  // namespace Engine
