#pragma once
// Test world with a small real window: every test of a suite draws into the same window and reads
// the frame back. Tests are skipped (with the reason) when no GL window can be had.
#include "support/TestWorld.h"
#include "platform/render/Image.h"

namespace Engine::Testing {

class RenderTestWorld : public TestWorld {
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    /// Runs one frame (the render phase draws it) and returns the picture.
    Image RenderFrame();

    /// Pixels inside `area` (pixels, origin top-left) that differ from `background` by more than
    /// a small tolerance on any channel.
    static int CountDiffering(const Image& image, Color32 background, int x0, int y0, int x1, int y1);
    static bool Near(Color32 a, Color32 b, int tolerance = 8);
};

}  // namespace Engine::Testing
