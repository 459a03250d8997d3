// Rendering cost of the game's level-1 race frame in the default 540 x 960 window: the game is
// started as the player starts it, the race begun with a touch, and the world frozen four seconds
// in. The limit is a bare GL loop issuing the same draws that frame makes - the same mesh buffers,
// shader sources, state changes, instance data uploaded each frame and shadow pass - from a copy
// taken once, with nothing of the engine in between (no walk over the objects, no culling, sorting
// or batching), so "ratio" is what the engine's own work adds to the draws it needs. As the floor
// issues that frame's own batches, it draws the same coarser stand-ins the game chose for distant
// runners and for the shadow map, and the triangles of each pass are printed. Both sides
// clear and present through the same window. The HUD canvases and particles are switched off for
// the measurement: they have renderers of their own and are not part of the scene draws the floor
// repeats. Without a display the benchmark re-runs itself under xvfb-run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/host/WindowHost.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneShader.h"
#include "platform/render/ShadowMap.h"
#include "platform/ui/UICanvas.h"
#include "BareShadowTarget.h"
#include "VirtualDisplay.h"

namespace {
using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr int kTouchFrame = 60;
constexpr int kRaceFrame = 240;

GLuint Compile(const std::string& vertex, const std::string& fragment) {
    const GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
        const GLuint shader = glCreateShader(kind);
        const char* text = source->c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

/// The frame's scene draws, issued straight to GL.
class BareFrame {
public:
    explicit BareFrame(DrawList list) : _list(std::move(list)) {
        _shadow = Compile(SceneShader::kShadowVertex, SceneShader::kShadowFragment);
        for (int v = 0; v < 4; ++v)
            _programs[v] = Compile(SceneShader::Variant(SceneShader::kVertex, v & 1, v & 2),
                                   SceneShader::Variant(SceneShader::kFragment, v & 1, v & 2));
        glGenBuffers(1, &_instances);
    }
    ~BareFrame() {
        glDeleteBuffers(1, &_instances);
        glDeleteProgram(_shadow);
        for (GLuint p : _programs) glDeleteProgram(p);
    }

    void Draw(Color background) {
        const DrawList& l = _list;
        glViewport(0, 0, Screen::Width(), Screen::Height());
        glClearColor(background.r, background.g, background.b, 1.f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, _instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.instances.size() * sizeof(Matrix4)), l.instances.data(),
                     GL_STREAM_DRAW);
        if (l.shadows) {
            glBindFramebuffer(GL_FRAMEBUFFER, _target.fbo);
            glViewport(0, 0, ShadowMap::kSize, ShadowMap::kSize);
            glEnable(GL_DEPTH_TEST);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_CULL_FACE);
            glFrontFace(glm::determinant(l.lightViewProjection) < 0 ? GL_CCW : GL_CW);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(2.f, 4.f);
            glUseProgram(_shadow);
            glUniformMatrix4fv(glGetUniformLocation(_shadow, "uLightViewProj"), 1, GL_FALSE,
                               &l.lightViewProjection[0][0]);
            for (const DrawBatch& b : l.casters) Issue(b);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, Screen::Width(), Screen::Height());
        }
        for (GLuint p : _programs) SetFrameUniforms(p);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, l.shadows ? _target.depth : 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(l.frontFaceCcw ? GL_CCW : GL_CW);
        glDisable(GL_BLEND);
        // The game marks the pixels the opaque pass covers, for the backdrop to skip.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        DrawPass(l.opaque);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawPass(l.transparent);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(0);
    }

private:
    void Issue(const DrawBatch& b) {
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instances);
        for (GLuint c = 0; c < 4; ++c) {
            const GLuint location = SceneShader::kModelAttribute + c;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  reinterpret_cast<void*>(static_cast<std::size_t>(b.firstInstance) * sizeof(Matrix4) +
                                                          c * sizeof(Vector4)));
            glVertexAttribDivisor(location, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
    }

    void DrawPass(const std::vector<DrawBatch>& batches) {
        for (const DrawBatch& b : batches) {
            const GLuint p = _programs[(b.texture ? 1 : 0) + (b.shadowed ? 2 : 0)];
            glUseProgram(p);
            glUniform4f(glGetUniformLocation(p, "uColor"), b.color.r, b.color.g, b.color.b, b.color.a);
            if (b.texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, b.texture);
            }
            if (b.scissor.Area() > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(b.scissor.x, b.scissor.y, b.scissor.width, b.scissor.height);
            }
            glDepthFunc(b.outsideShadowedPart ? GL_LESS : GL_LEQUAL);
            Issue(b);
            glDisable(GL_SCISSOR_TEST);
        }
        glDepthFunc(GL_LEQUAL);
    }

    void SetFrameUniforms(GLuint p) {
        const DrawList& l = _list;
        glUseProgram(p);
        glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, &l.viewProjection[0][0]);
        glUniform3fv(glGetUniformLocation(p, "uLightDir"), 1, &l.lightDirection[0]);
        glUniform3fv(glGetUniformLocation(p, "uLightColor"), 1, &l.lightColor[0]);
        glUniform3fv(glGetUniformLocation(p, "uAmbient"), 1, &l.ambient[0]);
        glUniform3fv(glGetUniformLocation(p, "uCameraPos"), 1, &l.cameraPosition[0]);
        glUniform3fv(glGetUniformLocation(p, "uFogColor"), 1, &l.fogColor[0]);
        glUniform2fv(glGetUniformLocation(p, "uFogRange"), 1, &l.fogRange[0]);
        glUniform1i(glGetUniformLocation(p, "uFog"), l.fog ? 1 : 0);
        glUniform1f(glGetUniformLocation(p, "uShadowStrength"), l.shadowStrength);
        glUniformMatrix4fv(glGetUniformLocation(p, "uWorldToShadow"), 1, GL_FALSE, &l.worldToShadow[0][0]);
        glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
        glUniform1i(glGetUniformLocation(p, "uShadowMap"), 1);
    }

    DrawList _list;
    GLuint _shadow = 0, _instances = 0;
    BenchSupport::BareShadowTarget _target;
    std::array<GLuint, 4> _programs{};
};

/// Switches off the HUD and the particle effects under `g`.
void HideOverlays(GameObject& g) {
    if (auto* canvas = g.GetComponent<UICanvas>()) canvas->SetEnabled(false);
    if (auto* particles = g.GetComponent<ParticleSystem>()) particles->SetEnabled(false);
    for (Transform* child : g.GetTransform().Children()) HideOverlays(child->GetGameObject());
}

/// Starts the game, touches to begin the race and runs it to the measured frame.
void RunToRaceFrame() {
    Tarvex::Content::RegisterAll();
    SceneLoader::Load("InitScene");
    for (int frame = 1; frame <= kRaceFrame; ++frame) {
        WindowHost::BeginFrame();
        if (frame == kTouchFrame) Input::Enqueue(InputEvent::Down({540, 600}));
        Runtime::Frame(1.f / 60.f);
        WindowHost::EndFrame();
    }
    for (Scene* s : {&SceneLoader::Active(), &SceneLoader::Persistent()})
        for (Transform* root : s->RootTransforms()) HideOverlays(root->GetGameObject());
    Application::SetTargetFrameRate(-1);
}

/// Triangles the batches draw, every instance counted.
double Triangles(const std::vector<DrawBatch>& batches) {
    double n = 0;
    for (const DrawBatch& b : batches) n += static_cast<double>(b.indexCount / 3) * b.instanceCount;
    return n;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void BM_RaceFrame540x960(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("tarvex-render-bench-" + std::to_string(getpid()));
    Runtime::Reset();
    Prefs::Open(dataDir);
    WindowOptions options;
    options.vsync = false;
    if (!WindowHost::Open(options)) {
        state.SkipWithError("no GL window could be opened");
        Prefs::Close();
        return;
    }
    RunToRaceFrame();
    Renderer::RenderFrame();
    WindowHost::EndFrame();
    BareFrame bare(Renderer::LastFrameDrawList());
    const Color background = Camera::Main() ? Camera::Main()->backgroundColor : Color{0, 0, 0, 1};
    bare.Draw(background);  // compiles the driver's shader variants
    WindowHost::EndFrame();

    // The two alternate frame by frame, so that a change in the machine's load falls on both.
    double engine = 0, floor = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        Renderer::RenderFrame();
        WindowHost::EndFrame();
        const double e = Seconds(start);
        start = Clock::now();
        bare.Draw(background);
        WindowHost::EndFrame();
        floor += Seconds(start);
        engine += e;
        state.SetIterationTime(e);
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ratio"] = benchmark::Counter(engine / floor);
    state.counters["engine_frame_us"] = benchmark::Counter(engine / frames * 1e6);
    state.counters["bare_gl_frame_us"] = benchmark::Counter(floor / frames * 1e6);
    state.counters["draw_calls"] = benchmark::Counter(Renderer::LastFrameDrawCalls());
    state.counters["meshes_drawn"] = benchmark::Counter(Renderer::LastFrameMeshDraws());
    const DrawList& list = Renderer::LastFrameDrawList();
    state.counters["shadow_triangles"] = benchmark::Counter(Triangles(list.casters));
    state.counters["scene_triangles"] = benchmark::Counter(Triangles(list.opaque) + Triangles(list.transparent));
    WindowHost::Close();
    Runtime::Reset();
    Prefs::Close();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_RaceFrame540x960)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::EnsureDisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
