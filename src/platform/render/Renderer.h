#pragma once
// The scene renderer, run in the frame's render phase while a window is open: clears to the main
// camera's background, draws backdrop canvases, shadow casters into a shadow map, opaque
// renderers, transparent ones back to front, particles, and finally the UI canvases. Renderers
// whose bounds lie outside the camera's view are skipped (they still cast shadows).
namespace Engine {

class Renderer {
public:
    /// Hooks the renderer into the render phase (once per process; later calls do nothing).
    static void Install();
    /// Draws one frame into the current framebuffer at Screen's size.
    static void RenderFrame();
    /// Meshes drawn in the colour pass of the last frame (one per renderer and material).
    static int LastFrameMeshDraws();
    /// Deletes every GL object the renderers made (before the context goes away).
    static void ReleaseGpu();
};

}  // namespace Engine
