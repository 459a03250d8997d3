#include "platform/host/WindowHost.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/core/EngineLog.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/UIRenderer.h"

// Leak-check suppression for sanitizer builds: SDL's video start-up reads the D-Bus machine id
// into a buffer that D-Bus keeps for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace Engine {
namespace {
using Clock = std::chrono::steady_clock;
constexpr float kMaxFrameSeconds = 0.1f;

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ScreenshotOptions screenshots;
    Image lastFrame;  // bottom row first, as GL reads it: flipped only when written
    bool screenshotFailed = false;
    int presented = 0;
    Clock::time_point lastBegin{};
    Clock::time_point frameStart{};
    bool begun = false;
    bool minimized = false;
};
State& S() {
    static State s;
    return s;
}

bool Fail(const std::string& what) {
    EngineLog::Error(fmt::format("Cannot open the game window: {}: {}", what, SDL_GetError()));
    auto& s = S();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

/// After the first failure (one error line) no further periodic screenshots are attempted.
void SaveEveryNth() {
    auto& s = S();
    ScreenshotOptions& o = s.screenshots;
    if (o.everyFrames <= 0 || s.presented % o.everyFrames != 0) return;
    std::error_code ec;
    std::filesystem::create_directories(o.everyDirectory, ec);
    const auto path = std::filesystem::path(o.everyDirectory) / fmt::format("frame-{:06}.png", s.presented);
    if (ec) {
        EngineLog::Error(fmt::format("Cannot write screenshots to '{}': {}", o.everyDirectory, ec.message()));
    } else if (WindowHost::ReadPixels().WritePng(path.string())) {
        return;
    }
    s.screenshotFailed = true;
    o.everyFrames = 0;
}

/// Reads the back buffer as drawn so far into `bottomUp`, bottom row first. Its pixels are reused
/// while the size stays: a run that keeps its last frame reads one every frame.
void ReadBackBuffer(Image& bottomUp) {
    const Vector2Int size = S().window ? WindowHost::DrawableSize() : Vector2Int{};
    if (bottomUp.Width() != size.x || bottomUp.Height() != size.y) bottomUp = Image(size.x, size.y);
    if (bottomUp.Empty()) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.Pixels().data());
}

/// The picture as people store it: top row first, and opaque whatever blending left in alpha.
Image TopRowFirst(const Image& bottomUp) {
    const int w = bottomUp.Width(), h = bottomUp.Height();
    Image image(w, h);
    const auto row = static_cast<std::ptrdiff_t>(w);
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.Pixels().begin() + row * (h - 1 - y), row, image.Pixels().begin() + row * y);
    for (Color32& p : image.Pixels()) p.a = 255;
    return image;
}

void WaitForTargetRate() {
    const int fps = Application::TargetFrameRate();
    if (fps <= 0) return;
    const auto due =
        S().frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(due);
}
// The scene and its canvases are drawn in the frame's render phase while a window is open, after
// the components' before-render hooks (hooked once per process; a later window reuses it).
void InstallRenderPhase() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Renderer::SetCanvasPass(&UIRenderer::Draw);
    Runtime::AddPhaseHandler(Phase::Render, [] {
        if (!WindowHost::IsOpen()) return;
        WindowHost::SyncScreenSize();
        Lifecycle::RunPass(Lifecycle::Pass::BeforeRender);
        Renderer::RenderFrame();
    });
}
}  // namespace

bool WindowHost::Open(const WindowOptions& options) {
    auto& s = S();
    if (s.window) {
        EngineLog::Error("Cannot open the game window: it is already open");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("video start-up failed");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    int width = std::max(1, options.width), height = std::max(1, options.height);
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: without a window manager to honour the
        // fullscreen request the window would otherwise keep its windowed size under a GL surface
        // that SDL already reports at full size.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) width = desktop.w, height = desktop.h;
    }
    s.window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!s.window) return Fail("window creation failed");
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) return Fail("no OpenGL 3.3 core context");
    if (epoxy_gl_version() < 33) {
        SDL_SetError("the driver offers OpenGL %d.%d", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return Fail("OpenGL 3.3 is required");
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    WindowHost::SyncScreenSize();
    SdlInput::StartControllers();
    Application::SetHeadless(false);
    InstallRenderPhase();
    s.presented = 0;
    s.begun = false;
    s.screenshotFailed = false;
    s.lastFrame = Image{};
    EngineLog::Info(fmt::format("Window {}x{} ({}, {})", Screen::Width(), Screen::Height(), SDL_GetCurrentVideoDriver(),
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return true;
}

bool WindowHost::IsOpen() { return S().window != nullptr; }

void WindowHost::SetScreenshots(ScreenshotOptions options) { S().screenshots = std::move(options); }

float WindowHost::BeginFrame() {
    auto& s = S();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Application::Quit();
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) WindowHost::SyncScreenSize();
            // A minimised window is the desktop's "game covered": the game pauses until it is back.
            // Only a restore after a minimise counts: un-maximising must not resume a paused game.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !s.minimized) {
                s.minimized = true;
                SocialSdk::NotifyVisibility(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::FocusLost().Raise();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && s.minimized) {
                s.minimized = false;
                SocialSdk::NotifyVisibility(true);
            }
        }
        SdlInput::Handle(e);
    }
    const auto now = Clock::now();
    float dt = 1.f / 60.f;
    if (s.begun) dt = std::min(kMaxFrameSeconds, std::chrono::duration<float>(now - s.lastBegin).count());
    s.lastBegin = now;
    s.frameStart = now;
    s.begun = true;
    return dt;
}

void WindowHost::EndFrame() {
    auto& s = S();
    if (!s.window) return;
    ++s.presented;
    SaveEveryNth();
    if (!s.screenshots.finalPath.empty()) ReadBackBuffer(s.lastFrame);
    SDL_GL_SwapWindow(s.window);
    WaitForTargetRate();
}

Vector2Int WindowHost::DrawableSize() {
    Vector2Int size;
    if (S().window) SDL_GL_GetDrawableSize(S().window, &size.x, &size.y);
    return size;
}

void WindowHost::SyncScreenSize() {
    const Vector2Int size = DrawableSize();
    if (size.x > 0 && size.y > 0 && (size.x != Screen::Width() || size.y != Screen::Height()))
        Screen::SetSize(size.x, size.y);
}

int WindowHost::PresentedFrames() { return S().presented; }

Image WindowHost::ReadPixels() {
    Image bottomUp;
    ReadBackBuffer(bottomUp);
    return TopRowFirst(bottomUp);
}

bool WindowHost::Close() {
    auto& s = S();
    if (!s.window) return !s.screenshotFailed;
    bool ok = !s.screenshotFailed;
    if (!s.screenshots.finalPath.empty()) {
        if (s.lastFrame.Empty()) {
            EngineLog::Error(fmt::format("Cannot write screenshot '{}': no frame was drawn", s.screenshots.finalPath));
            ok = false;
        } else if (TopRowFirst(s.lastFrame).WritePng(s.screenshots.finalPath)) {
            EngineLog::Info(fmt::format("Screenshot written to '{}'", s.screenshots.finalPath));
        } else {
            ok = false;
        }
    }
    UIRenderer::ReleaseGpu();
    Renderer::ReleaseGpu();
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    s.lastFrame = Image{};
    s.screenshots = ScreenshotOptions{};
    // SDL's video subsystem stays up for the rest of the process: shutting it down unloads the GL
    // driver, whose process-lifetime allocations would then show as leaks of an unknown module,
    // and a later Open (tests, benchmarks) starts faster without reloading it.
    Application::SetHeadless(true);
    return ok;
}

}  // namespace Engine
