/*
 * Keeps one window open for a whole test suite and reads its frames back as images. Failing to get
 * a window does not fail the suite setup; SetUp checks for it and skips test by test.
 */
#include "RenderTestWorld.h"

#include <cstdlib>
#include <string>

#include "TestDisplay.h"
#include "platform/host/WindowHost.h"

namespace Engine::Testing {
namespace {
std::string g_display;
}

void RenderTestWorld::SetUpTestSuite() {
    g_display = TestDisplay::Ensure();
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    WindowHost::Open(options);
}

void RenderTestWorld::TearDownTestSuite() { WindowHost::Close(); }

void RenderTestWorld::SetUp() {
    TestWorld::SetUp();
    if (!WindowHost::IsOpen()) GTEST_SKIP() << "no GL window could be opened (" << g_display << ")";
    WindowHost::SyncScreenSize();
}

Image RenderTestWorld::RenderFrame() {
    Step(1);
    return WindowHost::ReadPixels();
}

bool RenderTestWorld::Near(Color32 a, Color32 b, int tolerance) {
    // Alpha is left out of the comparison.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The upper bounds are exclusive, so passing the full width and height covers the image without
// reading past it.
int RenderTestWorld::CountDiffering(const Image& image, Color32 background, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(image.At(x, y), background)) ++count;
    return count;
}

}  // namespace Engine::Testing
