// Peak resident memory of a windowed level-1 race in the default 540 x 960 window: the game is
// started as the player starts it, the race begun with a touch and the finger held, for ten
// seconds of game time (the whole start page, the level build and the run with its first
// obstacles, lava and particles).
//
// Each figure is the high-water mark (VmHWM) of a child process of its own, forked before any
// library is started, so that no figure carries another's pages. "ratio" is the race's peak over
// 120 MB, the resident budget of a windowed race. That budget is not a floor: most of the peak is
// the GL driver's, so "floor_mb" prints the peak of a bare process doing the driver's fixed share
// of the same work - the same window, the same scene shader variants and depth-only program
// compiled, the same shadow depth texture, one triangle drawn with each into the shadow map and the
// window - and nothing else: no game, physics, audio, UI or fonts. It leaves out the memory the
// driver takes per triangle drawn (its binning), so it is a lower bound, and "above_floor_mb" is
// the part that changes of ours can cut. Without a display the benchmark re-runs itself under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/host/WindowHost.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SceneShader.h"
#include "platform/render/ShadowMap.h"
#include "BareShadowTarget.h"
#include "VirtualDisplay.h"

namespace {
using namespace Engine;

constexpr double kBudgetMb = 120;
constexpr int kTouchFrame = 60;
constexpr int kFrames = 600;

/// This process's peak resident set in MB, or a negative number when it cannot be read.
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

/// Runs `work` in a child process and returns the child's peak resident MB; negative when the
/// child failed (`work` returned false, crashed, or the figure could not be read).
double PeakOfChild(const std::function<bool()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fds[0]);
        const double peak = work() ? PeakResidentMb() : -1;
        (void)!write(fds[1], &peak, sizeof peak);
        _exit(0);  // no static destructors: the driver's teardown is not measured
    }
    close(fds[1]);
    double peak = -1;
    if (read(fds[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak)) peak = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : -1;
}

/// The game, windowed, through a level-1 race with the finger held.
bool RunRace() {
    const auto dataDir = std::filesystem::temp_directory_path() / ("tarvex-memory-bench-" + std::to_string(getpid()));
    Runtime::Reset();
    Prefs::Open(dataDir);
    WindowOptions options;
    options.vsync = false;
    const bool opened = WindowHost::Open(options);
    if (opened) {
        Tarvex::Content::RegisterAll();
        SceneLoader::Load("InitScene");
        for (int frame = 1; frame <= kFrames; ++frame) {
            WindowHost::BeginFrame();
            if (frame == kTouchFrame) Input::Enqueue(InputEvent::Down({540, 600}));
            Runtime::Frame(1.f / 60.f);
            Application::SetTargetFrameRate(-1);  // memory does not depend on pacing: run flat out
            WindowHost::EndFrame();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return opened;
}

GLuint Program(const std::string& vertex, const std::string& fragment) {
    const GLuint program = glCreateProgram();
    GLuint shaders[2];
    int i = 0;
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
        shaders[i] = glCreateShader(kind);
        const char* text = source->c_str();
        glShaderSource(shaders[i], 1, &text, nullptr);
        glCompileShader(shaders[i]);
        glAttachShader(program, shaders[i++]);
    }
    glLinkProgram(program);
    for (GLuint shader : shaders) {
        glDetachShader(program, shader);
        glDeleteShader(shader);
    }
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

/// The driver's fixed share of the race's rendering, in bare GL.
bool RunBareGl() {
    WindowOptions options;
    options.vsync = false;
    if (!WindowHost::Open(options)) return false;
    std::vector<GLuint> programs{Program(SceneShader::kShadowVertex, SceneShader::kShadowFragment)};
    for (int v = 0; v < 4; ++v)
        programs.push_back(Program(SceneShader::Variant(SceneShader::kVertex, v & 1, v & 2),
                                   SceneShader::Variant(SceneShader::kFragment, v & 1, v & 2)));
    for (GLuint p : programs)
        if (!p) return false;

    // One triangle with normals, one instance with the identity as its model matrix.
    const float vertices[] = {-0.5f, -0.5f, 0, 0, 0, 1, 0.5f, -0.5f, 0, 0, 0, 1, 0, 0.5f, 0, 0, 0, 1};
    const float model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const unsigned indices[] = {0, 1, 2};
    GLuint vao = 0, buffers[3];
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(3, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof model, model, GL_STATIC_DRAW);
    for (int c = 0; c < 4; ++c) {
        const GLuint location = static_cast<GLuint>(SceneShader::kModelAttribute + c);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof model,
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);

    const BenchSupport::BareShadowTarget shadow;

    glEnable(GL_DEPTH_TEST);
    for (int frame = 0; frame < kTouchFrame; ++frame) {
        WindowHost::BeginFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
        glViewport(0, 0, ShadowMap::kSize, ShadowMap::kSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(programs[0]);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 540, 960);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow.depth);
        for (std::size_t p = 1; p < programs.size(); ++p) {
            glUseProgram(programs[p]);
            glUniform1i(glGetUniformLocation(programs[p], "uShadowMap"), 1);
            glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        }
        WindowHost::EndFrame();
    }
    return glGetError() == GL_NO_ERROR;
}

void BM_WindowedRacePeak(benchmark::State& state) {
    double race = -1, floor = -1;
    for (auto _ : state) {
        floor = PeakOfChild(RunBareGl);
        race = PeakOfChild(RunRace);
    }
    if (race < 0 || floor < 0) {
        state.SkipWithError(race < 0 ? "the windowed race could not be run" : "the bare GL floor could not be run");
        return;
    }
    state.counters["peak_mb"] = benchmark::Counter(race);
    state.counters["floor_mb"] = benchmark::Counter(floor);
    state.counters["above_floor_mb"] = benchmark::Counter(race - floor);
    state.counters["ratio"] = benchmark::Counter(race / kBudgetMb);
}
BENCHMARK(BM_WindowedRacePeak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::EnsureDisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
