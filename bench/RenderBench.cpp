// Rendering cost of a race-sized frame at the default 540 x 960 window: about 2000 track objects
// on shared materials, 6 shadow-casting runners, two particle effects and the HUD canvas, drawn
// and presented. The limit is the same window clearing and presenting an empty frame, so "ratio"
// says how many empty frames one race frame costs. Without a display the benchmark re-runs itself
// under xvfb-run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/host/WindowHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace {
using namespace Engine;

constexpr int kTrackObjects = 2000;
constexpr int kRunners = 6;

struct Race {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::shared_ptr<Mesh>> meshes;
};

GameObject* Shape(const char* name, const std::shared_ptr<Mesh>& mesh, Vector3 position, Vector3 scale, Material* m,
                  Transform* parent = nullptr) {
    auto* g = parent ? GameObject::Create(name, *parent) : GameObject::Create(name);
    g->GetTransform().SetLocalPosition(position);
    g->GetTransform().SetLocalScale(scale);
    g->AddComponent<MeshFilter>(mesh);
    g->AddComponent<MeshRenderer>(m);
    return g;
}

void UiElement(Transform& canvas, Vector2 anchor, Vector2 size, Color color, const char* text = nullptr) {
    auto* g = GameObject::Create("Element", canvas);
    auto* rect = g->AddComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    if (text) {
        auto* t = g->AddComponent<UIText>();
        t->text = text;
        t->fontSize = 72;
        t->color = color;
        t->horizontalAlignment = UIText::HorizontalAlignment::Center;
    } else {
        g->AddComponent<UIImage>()->color = color;
    }
}

void BuildRace(Race& race) {
    for (Color c : {Color{0.9f, 0.2f, 0.2f, 1}, Color{0.2f, 0.6f, 0.9f, 1}, Color{0.9f, 0.8f, 0.3f, 1},
                    Color{0.4f, 0.8f, 0.4f, 1}, Color{0.8f, 0.5f, 0.9f, 1}})
        race.materials.push_back(std::make_unique<Material>("Mat", c));
    race.materials.push_back(std::make_unique<Material>("Glass", Color{0.6f, 0.9f, 1, 0.5f}));
    race.materials.back()->SetTransparent(true);
    race.meshes = {std::make_shared<Mesh>(Mesh::Box()),          std::make_shared<Mesh>(Mesh::Sphere()),
                   std::make_shared<Mesh>(Mesh::Cylinder()),     std::make_shared<Mesh>(Mesh::Pyramid()),
                   std::make_shared<Mesh>(Mesh::Capsule())};

    auto* camera = GameObject::Create("Camera");
    camera->GetTransform().SetPosition({0, 7, -9});
    camera->GetTransform().SetEulerAngles({25, 0, 0});
    camera->AddComponent<Camera>();
    GameObject::Create("Light")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, 30, 0});
    Shape("Ground", std::make_shared<Mesh>(Mesh::Plane({12, 160})), {0, 0, 75}, Vector3(1), race.materials[3].get());

    Rng rng;
    rng.Seed(7);
    for (int i = 0; i < kTrackObjects; ++i) {
        const Vector3 p{rng.Range(-5.f, 5.f), rng.Range(0.f, 2.f), rng.Range(0.f, 150.f)};
        const auto& mesh = race.meshes[static_cast<std::size_t>(i) % 4];
        Material* m = race.materials[static_cast<std::size_t>(i) % (i % 20 == 0 ? 6 : 5)].get();
        Shape("Piece", mesh, p, Vector3(rng.Range(0.3f, 1.2f)), m);
    }
    for (int r = 0; r < kRunners; ++r) {
        auto* runner = GameObject::Create("Runner");
        runner->GetTransform().SetPosition({-3.75f + 1.5f * static_cast<float>(r), 0, 2.f + static_cast<float>(r)});
        Material* m = race.materials[static_cast<std::size_t>(r) % 5].get();
        for (auto [mesh, pos, scale] : {std::tuple{4, Vector3{0, 1, 0}, Vector3{0.6f, 0.6f, 0.6f}},
                                        std::tuple{1, Vector3{0, 1.9f, 0}, Vector3{0.5f}},
                                        std::tuple{4, Vector3{-0.45f, 1.1f, 0}, Vector3{0.2f, 0.4f, 0.2f}},
                                        std::tuple{4, Vector3{0.45f, 1.1f, 0}, Vector3{0.2f, 0.4f, 0.2f}}})
            Shape("Part", race.meshes[static_cast<std::size_t>(mesh)], pos, scale, m, &runner->GetTransform())
                ->GetComponent<MeshRenderer>()
                ->castShadows = true;
    }
    for (float x : {-3.f, 3.f}) {
        auto* effect = GameObject::Create("Effect");
        effect->GetTransform().SetPosition({x, 0.5f, 6});
        effect->AddComponent<ParticleSystem>()->settings.rateOverTime = 60;
    }

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UICanvas>();
    auto& t = canvas->GetTransform();
    UiElement(t, {0.5f, 0.95f}, {800, 40}, {0.2f, 0.2f, 0.25f, 1});
    UiElement(t, {0.5f, 0.95f}, {800, 40}, {1, 0.6f, 0.2f, 1});
    UiElement(t, {0.15f, 0.9f}, {200, 100}, {1, 1, 1, 1}, "12");
    UiElement(t, {0.85f, 0.9f}, {200, 100}, {1, 1, 1, 1}, "13");
    UiElement(t, {0.85f, 0.85f}, {300, 100}, {1, 0.9f, 0.3f, 1}, "1234");
    UiElement(t, {0.5f, 0.2f}, {150, 150}, {1, 1, 1, 0.8f});
}

/// Seconds per presented frame of what the scene currently holds.
double SecondsPerFrame(benchmark::State* state, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    if (state) {
        for (auto _ : *state) {
            Renderer::RenderFrame();
            WindowHost::EndFrame();
            ++frames;
        }
    } else {
        for (; frames < rounds; ++frames) {
            Renderer::RenderFrame();
            WindowHost::EndFrame();
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / std::max(frames, 1);
}

void BM_RaceFrame540x960(benchmark::State& state) {
    Runtime::Reset();
    WindowOptions options;
    options.vsync = false;
    if (!WindowHost::Open(options)) {
        state.SkipWithError("no GL window could be opened");
        return;
    }
    Application::SetTargetFrameRate(-1);
    WindowHost::BeginFrame();
    SecondsPerFrame(nullptr, 10);  // warm-up: shaders, buffers
    const double empty = SecondsPerFrame(nullptr, 200);

    Race race;
    BuildRace(race);
    Runtime::Frame(1.f / 60.f);  // brings the objects alive and lets the effects emit
    SecondsPerFrame(nullptr, 5);  // uploads the meshes and font atlases
    const double perFrame = SecondsPerFrame(&state, 0);
    state.counters["ratio"] = benchmark::Counter(perFrame / empty);
    state.counters["empty_frame_us"] = benchmark::Counter(empty * 1e6);
    state.counters["race_frame_us"] = benchmark::Counter(perFrame * 1e6);
    WindowHost::Close();
    Runtime::Reset();
}
BENCHMARK(BM_RaceFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Without a display, runs this program again under a virtual X server.
void EnsureDisplay(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || std::getenv("TARVEX_BENCH_NO_XVFB")) return;
    setenv("TARVEX_BENCH_NO_XVFB", "1", 1);  // do not recurse when xvfb-run gives no display
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1280x1024x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());  // returns only when xvfb-run is missing
}
}  // namespace

int main(int argc, char** argv) {
    EnsureDisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
