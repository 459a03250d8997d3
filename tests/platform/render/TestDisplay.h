#pragma once
// Gives render tests a display: the one in DISPLAY, else a private Xvfb server started on a free
// display number (stopped when the test process exits), else whatever SDL can find without one.
// The software rasteriser is kept to the drawing thread.
#include <string>

namespace Engine::Testing {

class TestDisplay {
public:
    /// Makes sure DISPLAY names a usable X server when one can be had; returns a note of what was
    /// chosen, for skip messages.
    static std::string Ensure();
};

}  // namespace Engine::Testing
