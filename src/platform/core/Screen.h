#pragma once
// Screen size and safe area in pixels, origin bottom-left. The windowed host keeps them current;
// headless they are settable and default to a 1080 x 1920 portrait phone.
#include "platform/core/Math.h"

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
    /// Sets the size; the safe area becomes the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void Reset();
};

}  // namespace Engine
