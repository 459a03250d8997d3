// A level rebuild as a player sees it: NEXT on the win page, then frames at 60 Hz until the new
// level's bots stand on their navigation surface. Reported: the longest main-thread frame of the
// rebuild (destroy, generate, navigation, spawn) against 5 ms, the frame budget this work may take
// out of a 16.7 ms frame while the rest of the game still renders; and how long after NEXT the
// level is ready to race. The frames' wall time includes what the machine's other work takes
// from the main thread; their CPU time is reported beside it. NEXT saves the level number before
// the rebuild, in the same frame; the longest NEXT call is reported too, since a save that
// waited for the disk would show there first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "RealGame.h"
#include "platform/core/ThreadClock.h"

namespace {
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr double kFrameBudgetMs = 5;
constexpr int kMaxFrames = 120;

/// CPU time of the calling thread: what a frame cost the main thread, whatever else ran.
void BM_LevelRebuild(benchmark::State& state) {
    BenchSupport::RealGame game("level-rebuild");
    if (!game.HasBots()) {
        state.SkipWithError("the first level never spawned its bots");
        return;
    }
    double longest = 0, longestCpu = 0, slowestReady = 0, longestNextCall = 0;
    for (auto _ : state) {
        const Clock::time_point next = Clock::now();
        for (int i = 0; i < kMaxFrames; ++i) {
            const Clock::time_point frameStart = Clock::now();
            const double cpuStart = Engine::ThreadCpuSeconds() * 1e3;
            // The win page's button calls this inside the frame's input handling.
            if (i == 0) {
                game.Manager().NextLevel();
                longestNextCall = std::max(longestNextCall, Ms(Clock::now() - frameStart).count());
            }
            Engine::Runtime::Frame(BenchSupport::RealGame::kFrame);
            longest = std::max(longest, Ms(Clock::now() - frameStart).count());
            longestCpu = std::max(longestCpu, Engine::ThreadCpuSeconds() * 1e3 - cpuStart);
            const bool ready = game.HasBots();
            if (ready) slowestReady = std::max(slowestReady, Ms(Clock::now() - next).count());
            // The rest of a 60 Hz frame passes as it would on screen, the ready frame's too: the
            // next NEXT never follows it within the same frame, and background work keeps going.
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
            if (ready) break;
        }
        if (!game.HasBots()) {
            state.SkipWithError("a rebuilt level never spawned its bots");
            return;
        }
    }
    state.counters["longest_frame_ms"] = benchmark::Counter(longest);
    state.counters["longest_frame_cpu_ms"] = benchmark::Counter(longestCpu);
    state.counters["ready_ms"] = benchmark::Counter(slowestReady);
    state.counters["next_call_ms"] = benchmark::Counter(longestNextCall);
    state.counters["ratio"] = benchmark::Counter(longest / kFrameBudgetMs);
}
// Levels 2 to 31: every kind of level, bonus ones included.
BENCHMARK(BM_LevelRebuild)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
