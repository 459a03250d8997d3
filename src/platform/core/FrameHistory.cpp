#include "platform/core/FrameHistory.h"

#include <bit>

namespace Engine {

FrameHistory::State& FrameHistory::S() {
    static State s;
    return s;
}

void FrameHistory::BeginFramePass(float deltaTime) {
    State& s = S();
    ++s.frames;
    s.inPass = true;
    // Compared by bits: a replay must see the very value the frame had.
    if (!s.runs.empty() &&
        std::bit_cast<std::uint32_t>(s.runs.back().deltaTime) == std::bit_cast<std::uint32_t>(deltaTime)) {
        ++s.runs.back().count;
        return;
    }
    s.runs.push_back(Run{deltaTime, s.frames, 1});
    if (s.runs.size() > kKeptRuns) s.runs.pop_front();
}

}  // namespace Engine
