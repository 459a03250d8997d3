#pragma once
// Draws the UI canvases over the scene. Each canvas tree is drawn depth first in sibling order, a
// parent before its children, so later siblings cover earlier ones. Canvases of the active scene
// come first, then those of the persistent set (overlays such as the loading screen stay on top).
// Canvas units become pixels through the canvas's scale factor. Backdrop canvases (behindScene)
// are drawn in a pass of their own before the scene.
namespace Engine {

class UIRenderer {
public:
    /// Draws every active canvas whose behindScene flag equals `behindScene` into the current
    /// framebuffer (needs a GL context).
    static void Draw(bool behindScene);
    static void ReleaseGpu();
};

}  // namespace Engine
