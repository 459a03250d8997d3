// The whole game headless: a level-1 race from start-up, the finger going down at frame 60 and
// held (the demo's input), 60 seconds of simulated time in frames of 1/60 s.
//   RaceHeadless ratio = 300 / (simulated seconds per wall second): at or below 1.00 the game
//     simulates at least 300 times faster than real time. The game as it runs: nothing timed.
//   RaceFloor ratio = the race's time / the floor for its work, both in this thread's CPU time
//     (so that other work on a shared machine counts on neither side). The floor is the bare
//     libraries doing the same work: Bullet's own step of the race's world (timed inside the race,
//     around the library call alone, so it is the very same bodies, joints and pairs for the same
//     steps; the game times it only when asked, and the two clock reads per step count on the
//     race's side), plus a bare DetourCrowd on the race's own navigation mesh with the same agents
//     (their positions, parameters, targets and query filters copied in mid-race), updated for the
//     same number of frames.
#include <benchmark/benchmark.h>
#include <DetourCrowd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/ContentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/navigation/NavigationData.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AnalyticsClient.h"

namespace {
using namespace Engine;

constexpr double kSimulated = 60;
constexpr float kFrame = 1.f / 60;
constexpr int kFrames = static_cast<int>(kSimulated * 60);
constexpr int kSnapshotFrame = 600;  // the race under way, the bots running
constexpr char kDemoInput[] = R"({"events": [{"frame": 60, "pointer": "down", "x": 270, "y": 300}]})";

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void CollectSurfaces(Transform& t, std::vector<NavigationSurface*>& out) {
    if (auto* s = t.GetGameObject().GetComponent<NavigationSurface>(); s && s->HasData()) out.push_back(s);
    for (Transform* c : t.Children()) CollectSurfaces(*c, out);
}

struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

/// Bare crowds with the agents of every live navigation surface, as they are now.
std::vector<std::unique_ptr<dtCrowd, CrowdDeleter>> CopyCrowds() {
    std::vector<NavigationSurface*> surfaces;
    for (Scene* scene : {&SceneLoader::Active(), &SceneLoader::Persistent()})
        for (Transform* root : scene->RootTransforms()) CollectSurfaces(*root, surfaces);
    std::vector<std::unique_ptr<dtCrowd, CrowdDeleter>> out;
    for (NavigationSurface* s : surfaces) {
        dtCrowd& source = s->Data()->Crowd();
        std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
        crowd->init(source.getAgentCount(), 2.f, &s->Data()->NavMesh());
        // init leaves default filters; the agents must plan on the game's include flags and area
        // costs, or the floor would do other work than the race.
        for (int f = 0; f < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++f) *crowd->getEditableFilter(f) = *source.getFilter(f);
        for (int i = 0; i < source.getAgentCount(); ++i) {
            const dtCrowdAgent* a = source.getAgent(i);
            if (!a->active) continue;
            const int index = crowd->addAgent(a->npos, &a->params);
            if (index >= 0 && a->targetRef) crowd->requestMoveTarget(index, a->targetRef, a->targetPos);
        }
        out.push_back(std::move(crowd));
    }
    return out;
}

struct RaceRun {
    double wall = 0, cpu = 0, bullet = 0, crowd = 0;
};

/// One race; with `floor`, also Bullet's own time and the bare crowds' time for the same work.
RaceRun RunRace(bool floor) {
    static const bool registered = [] {
        const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "tarvex-race-bench";
        std::filesystem::remove_all(dataDir);
        Application::SetHeadless(true);
        Prefs::Open(dataDir);
        AnalyticsClient::SetDirectory(dataDir);
        Tarvex::Content::RegisterAll();
        return true;
    }();
    (void)registered;
    Runtime::Reset();
    InputScript::Load(kDemoInput, "race bench");
    SceneLoader::Load("InitScene");
    auto& physics = PhysicsDetail::PhysicsSystem::Get();
    physics.MeasureSimulation(floor);
    const double bulletBefore = physics.SimulationSeconds();
    std::vector<std::unique_ptr<dtCrowd, CrowdDeleter>> crowds;
    RaceRun run;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        Runtime::Frame(kFrame);
        if (floor && frame == kSnapshotFrame) {
            const auto pause = std::chrono::steady_clock::now();
            const double cpuPause = ThreadSeconds();
            crowds = CopyCrowds();
            run.wall -= std::chrono::duration<double>(std::chrono::steady_clock::now() - pause).count();
            run.cpu -= ThreadSeconds() - cpuPause;
        }
    }
    run.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu += ThreadSeconds() - cpuStart;
    run.bullet = physics.SimulationSeconds() - bulletBefore;
    const double crowdStart = ThreadSeconds();
    for (int frame = 0; frame < kFrames; ++frame)
        for (auto& c : crowds) c->update(kFrame, nullptr);
    run.crowd = ThreadSeconds() - crowdStart;
    Runtime::Reset();
    return run;
}

void BM_RaceHeadless(benchmark::State& state) {
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const RaceRun run = RunRace(false);
        wall += run.wall;
        cpu += run.cpu;
    }
    const double simulated = kSimulated * static_cast<double>(state.iterations());
    state.counters["ratio"] = benchmark::Counter(300 / (simulated / wall));
    state.counters["realtime_factor"] = benchmark::Counter(simulated / wall);
    state.counters["cpu_realtime_factor"] = benchmark::Counter(simulated / cpu);
}
BENCHMARK(BM_RaceHeadless)->Name("RaceHeadless")->Unit(benchmark::kMillisecond);

void BM_RaceFloor(benchmark::State& state) {
    RaceRun total;
    for (auto _ : state) {
        const RaceRun run = RunRace(true);
        total.cpu += run.cpu;
        total.bullet += run.bullet;
        total.crowd += run.crowd;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = benchmark::Counter(total.cpu / (total.bullet + total.crowd));
    state.counters["bullet_ms"] = benchmark::Counter(total.bullet / runs * 1e3);
    state.counters["crowd_ms"] = benchmark::Counter(total.crowd / runs * 1e3);
}
BENCHMARK(BM_RaceFloor)->Name("RaceFloor")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
