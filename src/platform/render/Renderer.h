#pragma once
// The scene renderer, run in the frame's render phase while a window is open: clears to the main
// camera's background, draws backdrop canvases, shadow casters into a shadow map, opaque
// renderers by material and front to back, transparent ones back to front, particles, and finally
// the UI canvases. Renderers whose bounds lie outside the camera's view are skipped (they still
// cast shadows where their shadow reaches the view). Renderers sharing mesh and material are drawn
// as one instanced batch.
namespace Engine {

struct DrawList;

class Renderer {
public:
    /// Hooks the renderer into the render phase (once per process; later calls do nothing).
    static void Install();
    /// Draws one frame into the current framebuffer at Screen's size.
    static void RenderFrame();
    /// Meshes drawn in the colour pass of the last frame (one per renderer and material).
    static int LastFrameMeshDraws();
    /// GL draw calls of the scene passes of the last frame (shadow, opaque, transparent).
    static int LastFrameDrawCalls();
    /// The scene draws of the last frame, as issued.
    static const DrawList& LastFrameDrawList();
    /// Deletes every GL object the renderers made (before the context goes away).
    static void ReleaseGpu();
};

}  // namespace Engine
