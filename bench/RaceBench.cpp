// The whole game headless: a level-1 race from start-up, the finger going down at frame 60 and
// held (the demo's input), 60 seconds of simulated time in frames of 1/60 s.
//   RaceHeadless ratio = 300 / (simulated seconds per wall second): at or below 1.00 the game
//     simulates at least 300 times faster than real time. The game as it runs: nothing timed.
//   RaceFloor ratio = the race's time / the floor for its work, both in this thread's CPU time
//     (so that other work on a shared machine counts on neither side). The floor is the bare
//     libraries doing the same work: Bullet's own step of the race's world plus DetourCrowd's own
//     update of the race's crowd, each timed inside the race around the library call alone, so it
//     is the very same bodies, joints, pairs and agents for the same steps and frames. (A copy of
//     the crowd updated apart would not do the same work: its agents, copied once, are never
//     stopped, moved or removed as the race's are.) The race replays alike, so the floor comes from
//     a timed run and the race's time from an untimed one: the clock reads, each a system call,
//     weigh on neither side; the part of a read that falls inside its interval is taken off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/ContentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/ThreadClock.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AnalyticsClient.h"

namespace {
using namespace Engine;

constexpr double kSimulated = 60;
constexpr float kFrame = 1.f / 60;
constexpr int kFrames = static_cast<int>(kSimulated * 60);
constexpr char kDemoInput[] = R"({"events": [{"frame": 60, "pointer": "down", "x": 270, "y": 300}]})";

struct RaceRun {
    double wall = 0, cpu = 0, bullet = 0, crowd = 0;
    int steps = 0, crowdFrames = 0;  // the intervals timed for the floor
};

int StepsSoFar() {
    static int steps = 0;
    static const bool counting = [] {
        Runtime::AddPhaseHandler(Phase::PhysicsCallbacks, [] { ++steps; });
        return true;
    }();
    (void)counting;
    return steps;
}

/// What one timed interval holds of the clock reads around it: an empty interval's length.
double ClockReadInInterval() {
    constexpr int kReads = 2000;
    double total = 0;
    for (int i = 0; i < kReads; ++i) {
        const double start = ThreadCpuSeconds();
        total += ThreadCpuSeconds() - start;
    }
    return total / kReads;
}

/// One race; with `floor`, also the time spent inside Bullet's step and the crowd's update.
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
    auto& navigation = NavigationDetail::NavigationSystem::Get();
    physics.MeasureSimulation(floor);
    navigation.MeasureCrowd(floor);
    const double bulletBefore = physics.SimulationSeconds();
    const double crowdBefore = navigation.CrowdSeconds();
    const int stepsBefore = StepsSoFar();
    RaceRun run;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        Runtime::Frame(kFrame);
        if (Time::DeltaTime() > 0) ++run.crowdFrames;
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = ThreadCpuSeconds() - cpuStart;
    run.bullet = physics.SimulationSeconds() - bulletBefore;
    run.crowd = navigation.CrowdSeconds() - crowdBefore;
    run.steps = StepsSoFar() - stepsBefore;
    physics.MeasureSimulation(false);
    navigation.MeasureCrowd(false);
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
    double clockReads = 0;
    for (auto _ : state) {
        total.cpu += RunRace(false).cpu;
        const RaceRun timed = RunRace(true);
        const double read = ClockReadInInterval();
        total.bullet += timed.bullet - read * timed.steps;
        total.crowd += timed.crowd - read * timed.crowdFrames;
        clockReads += read;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = benchmark::Counter(total.cpu / (total.bullet + total.crowd));
    state.counters["clock_read_us"] = benchmark::Counter(clockReads / runs * 1e6);
    state.counters["bullet_ms"] = benchmark::Counter(total.bullet / runs * 1e3);
    state.counters["crowd_ms"] = benchmark::Counter(total.crowd / runs * 1e3);
}
BENCHMARK(BM_RaceFloor)->Name("RaceFloor")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
