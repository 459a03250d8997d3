#pragma once
// The scaled time step of every frame pass so far, so that work nothing but drawing reads (a
// spin, say) can be left undone in frames nobody draws and replayed exactly, frame by frame, when
// someone does. Frames are numbered from 1 as their pass begins; `Frames()` is the last begun.
//
// Kept run-length coded: a headless host's fixed frame time is one run however long it runs. A
// host whose frame time varies draws every frame, so its readers stay close to the present; the
// oldest runs past kKeptRuns are forgotten, and a replay that reaches back before them starts at
// the oldest run kept.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>

namespace Engine {

class FrameHistory {
public:
    static constexpr std::size_t kKeptRuns = 4096;

    /// Frame passes begun so far.
    static std::uint64_t Frames() { return S().frames; }
    /// Whether a frame pass is under way (its frame is already counted).
    static bool InFramePass() { return S().inPass; }

    /// Calls `step(deltaTime)` for each frame after `from` up to and including `to`, oldest first.
    template <class F>
    static void Replay(std::uint64_t from, std::uint64_t to, F&& step);

    /// Frame passes call these around their walk.
    static void BeginFramePass(float deltaTime);
    static void EndFramePass() { S().inPass = false; }
    static void Clear() { S() = State{}; }

private:
    struct Run {
        float deltaTime;
        std::uint64_t first;  // its first frame
        std::uint64_t count;
    };
    struct State {
        std::deque<Run> runs;
        std::uint64_t frames = 0;
        bool inPass = false;
    };
    static State& S();
};

template <class F>
void FrameHistory::Replay(std::uint64_t from, std::uint64_t to, F&& step) {
    // Found from the newest run back: most replays cover the last frame or few.
    const std::deque<Run>& runs = S().runs;
    auto run = runs.end();
    while (run != runs.begin() && std::prev(run)->first + std::prev(run)->count > from + 1) --run;
    for (; run != runs.end() && run->first <= to; ++run) {
        const std::uint64_t begin = std::max(run->first, from + 1);
        const std::uint64_t stop = std::min(run->first + run->count, to + 1);
        for (std::uint64_t f = begin; f < stop; ++f) step(run->deltaTime);
    }
}

}  // namespace Engine
