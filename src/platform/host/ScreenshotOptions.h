#pragma once
// Which frames the windowed host saves as PNG files.
#include <string>

namespace Engine {

struct ScreenshotOptions {
    /// Written when the host closes: the last frame drawn. Empty: none.
    std::string finalPath;
    /// Every Nth presented frame (N, 2N, ...) goes to `everyDirectory`/frame-NNNNNN.png; 0: none.
    int everyFrames = 0;
    std::string everyDirectory;
};

}  // namespace Engine
