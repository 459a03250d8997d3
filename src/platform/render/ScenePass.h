#pragma once
// Issues a frame's DrawList: uploads its instances, draws the shadow map, then the opaque batches
// and the transparent ones (blended, depth writes off) into the current framebuffer at the screen's
// size. Each batch picks the shader variant it needs (textured or not, shadowed or not); the frame's
// uniforms are set once per variant, a batch's colour per batch.
namespace Engine {

struct DrawList;

class ScenePass {
public:
    static void Draw(const DrawList& list);
    static void ReleaseGpu();
};

}  // namespace Engine
