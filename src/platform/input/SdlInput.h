#pragma once
// Turns the SDL events of the windowed host's pump into input events. The mouse's first button and the first
// finger drive the primary pointer; SDL's mouse events synthesised from touches are skipped, so a
// touch is seen once. Window coordinates (origin top-left, in window points) become screen pixels
// with the origin bottom-left. Game controllers are opened as SDL reports them: their A button and
// d-pad become the keys "PadA", "PadLeft" and "PadRight", the left stick's x goes to VirtualFinger.
#include "platform/core/Math.h"

union SDL_Event;

namespace Engine {

class SdlInput {
public:
    SdlInput() = delete;

    /// Starts SDL's game controller support (nothing happens without it; no error when absent).
    static void StartControllers();
    /// Queues the input an SDL event carries; returns whether it was an input event.
    static bool Handle(const SDL_Event& event);
    /// A point in window coordinates as screen pixels, for a window of `windowSize` points showing
    /// a screen of Screen::Width() x Screen::Height() pixels.
    static Vector2 WindowToScreen(Vector2 windowPoint, Vector2 windowSize);
};

}  // namespace Engine
