#pragma once
// The windowed host: one SDL window with an OpenGL 3.3 core context, the SDL event pump, buffer
// swaps, frame pacing and screenshots. The app drives it around each engine frame:
//
//   WindowHost::Open(options);
//   while (!Application::QuitRequested()) {
//       float dt = WindowHost::BeginFrame();  // pump events
//       Runtime::Frame(dt);                   // the render phase draws into the back buffer
//       WindowHost::EndFrame();               // screenshots, swap, pacing
//   }
//   WindowHost::Close();                      // writes the final screenshot
//
// Opening the host installs the scene renderer into the render phase; while no window is open the
// render phase draws nothing, so headless runs are unaffected.
#include "platform/host/ScreenshotOptions.h"
#include "platform/host/WindowOptions.h"
#include "platform/render/Image.h"

namespace Engine {

class WindowHost {
public:
    /// Opens the window and its GL context and sizes Screen to the drawable; false (with one error
    /// line) when no window or no GL 3.3 core context can be had. Opening twice is an error too.
    static bool Open(const WindowOptions& options);
    static bool IsOpen();

    /// Which frames to save while this window is open (Close forgets them).
    static void SetScreenshots(ScreenshotOptions options);

    /// Pumps window events (a close request becomes Application::Quit, a resize updates Screen,
    /// pointer, touch and key events go to Input) and returns the real seconds since the previous BeginFrame, at most
    /// 0.1 (1/60 at first).
    static float BeginFrame();
    /// Saves the screenshots due, swaps buffers and waits for the target frame rate, if one is set.
    static void EndFrame();
    /// Frames presented since Open.
    static int PresentedFrames();

    /// The window's drawable size in pixels; Screen is kept at this size while the window is open.
    static Vector2Int DrawableSize();
    /// Sets Screen to the drawable size when they differ (after a reset put Screen back to defaults).
    static void SyncScreenSize();

    /// The back buffer as drawn so far this frame (top row first).
    static Image ReadPixels();

    /// Writes the final screenshot, releases GPU resources and closes the window. False when a
    /// requested screenshot could not be written during the run or now (each failure is one error
    /// line in the engine log).
    static bool Close();
};

}  // namespace Engine
