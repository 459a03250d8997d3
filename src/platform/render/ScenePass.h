#pragma once
// Issues a frame's DrawList: uploads its instances, draws the shadow map, then the opaque batches
// and the transparent ones (blended, depth writes off) into the current framebuffer at the screen's
// size. The scene shader's frame uniforms are set once, a batch's colour and shadow flag per batch.
namespace Engine {

struct DrawList;

class ScenePass {
public:
    static void Draw(const DrawList& list);
    static void ReleaseGpu();
};

}  // namespace Engine
