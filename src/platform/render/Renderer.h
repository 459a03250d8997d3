#pragma once
// The scene renderer, run by the window host in the frame's render phase: clears to the main
// camera's background, draws shadow casters into a shadow map, opaque renderers by material and
// front to back, the backdrop canvases where those left the screen uncovered, transparent
// renderers back to front, particles, and finally the UI canvases. Renderers whose bounds lie outside the camera's view
// are skipped (they still cast shadows where their shadow reaches the view), and so are those scaled to nothing.
// Renderers sharing mesh and material are drawn as one instanced batch. A mesh filter's far and shadow stand-ins
// replace its mesh beyond their distance and in the shadow map.
namespace Engine {

struct DrawList;

class Renderer {
public:
    /// Draws the canvases behind the scene (true) or over it (false). The UI sits above the
    /// renderer, so whoever owns both (the window host) hands its canvas drawing in here.
    using CanvasPass = void (*)(bool behindScene);
    static void SetCanvasPass(CanvasPass pass);
    /// Draws one frame into the current framebuffer at Screen's size.
    static void RenderFrame();
    /// Meshes drawn in the colour pass of the last frame (one per renderer and material).
    static int LastFrameMeshDraws();
    /// GL draw calls of the scene passes of the last frame (shadow, opaque, transparent).
    static int LastFrameDrawCalls();
    /// The scene draws of the last frame, as issued.
    static const DrawList& LastFrameDrawList();
    /// Deletes every GL object the scene renderers made (before the context goes away).
    static void ReleaseGpu();
};

}  // namespace Engine
