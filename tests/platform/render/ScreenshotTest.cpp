/*
 * Runs a real 64x96 window for a few frames, then checks the PNG files and error lines it leaves
 * behind. The fixture opens the window for each test, and a test sets its screenshot options
 * before running frames, because the final picture is written only when the window closes. Close
 * also reports a lost screenshot by returning false, so the screenshot tests call it themselves
 * and TearDown closes only a window that is still open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TestDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/host/WindowHost.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
class ScreenshotTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Ensure must come before Open, since it may start a display server and set DISPLAY for
        // the window to use.
        const std::string display = Testing::TestDisplay::Ensure();
        WindowOptions options;
        options.width = 64;
        options.height = 96;
        options.vsync = false;
        if (!WindowHost::Open(options)) GTEST_SKIP() << "no GL window could be opened (" << display << ")";
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp and after tests that closed the window, so
        // there may be nothing to close.
        if (WindowHost::IsOpen()) WindowHost::Close();
        TestWorld::TearDown();
    }

    /// The app's windowed loop for `frames` frames.
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Runtime::Frame(WindowHost::BeginFrame());
            WindowHost::EndFrame();
        }
    }

    // Compares the first four bytes of the PNG signature. A missing or shorter file gives false,
    // so this doubles as the existence check.
    static bool IsPng(const fs::path& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        unsigned char magic[4] = {};
        const bool read = std::fread(magic, 1, 4, f) == 4;
        std::fclose(f);
        return read && magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N' && magic[3] == 'G';
    }

    Testing::TempDirectory dir{"tarvex-shots"};
};

TEST_F(ScreenshotTest, EveryNthFrameAndTheLastOneAreWritten) {
    ScreenshotOptions shots;
    shots.finalPath = (dir / "last.png").string();
    shots.everyFrames = 2;
    shots.everyDirectory = (dir / "frames").string();
    fs::create_directories(dir.Path());
    WindowHost::SetScreenshots(shots);
    // Numbering starts at 1, so with everyFrames at 2 these five frames give files 2 and 4, and
    // frame 5 appears only as last.png.
    Run(5);
    EXPECT_FALSE(fs::exists(dir / "last.png")) << "the last frame is written when the host closes";
    EXPECT_TRUE(WindowHost::Close());
    EXPECT_TRUE(IsPng(dir / "last.png"));
    EXPECT_TRUE(IsPng(dir / "frames" / "frame-000002.png"));
    EXPECT_TRUE(IsPng(dir / "frames" / "frame-000004.png"));
    EXPECT_FALSE(fs::exists(dir / "frames" / "frame-000001.png"));
    EXPECT_FALSE(fs::exists(dir / "frames" / "frame-000005.png"));
}

TEST_F(ScreenshotTest, AScreenshotThatCannotBeWrittenIsOneErrorAndMakesCloseFail) {
    struct Case {
        const char* name;
        ScreenshotOptions shots;
        int frames;
        const char* expectedInError;
    };
    const Case cases[] = {
        {"final, unwritable",
         {.finalPath = "/nonexistent-dir/last.png", .everyFrames = 0, .everyDirectory = {}},
         2,
         "/nonexistent-dir/last.png"},
        {"final, no frame",
         {.finalPath = "/nonexistent-dir/last.png", .everyFrames = 0, .everyDirectory = {}},
         0,
         "no frame was drawn"},
        {"every frame, unwritable",
         {.finalPath = {}, .everyFrames = 1, .everyDirectory = "/proc/no-such-dir"},
         5,
         "/proc/no-such-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count below must cover this case alone: the last case asks for five unwritable files
        // yet may log just one error.
        log.clear();
        if (!WindowHost::IsOpen()) {
            ASSERT_TRUE(WindowHost::Open(WindowOptions{.width = 64, .height = 96, .vsync = false}));
        }
        WindowHost::SetScreenshots(c.shots);
        Run(c.frames);
        EXPECT_FALSE(WindowHost::Close()) << "a lost screenshot is not a success";
        const auto errors = LinesOf(LogType::Error);
        // ASSERT stops the test on an empty list, on which front() below would be undefined.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.front().find(c.expectedInError), std::string::npos) << errors.front();
    }
}

TEST_F(ScreenshotTest, OpeningTwiceIsRefusedAndTheFirstWindowStays) {
    EXPECT_FALSE(WindowHost::Open(WindowOptions{}));
    EXPECT_TRUE(WindowHost::IsOpen());
    EXPECT_EQ(WindowHost::DrawableSize(), (Vector2Int{64, 96}));
    EXPECT_EQ(LinesOf(LogType::Error).size(), 1u);
}
}  // namespace
