#pragma once
// What the play options add to a run: the stand-in, the race summary and trace on one persistent
// object, the per-level lines, the stop after the last level, and the benchmark's own loop and
// summary line:
//   benchmark levels=<n> won=<w> speed=<x>x frame_us_p50=<us> frame_us_p99=<us> peak_rss_mb=<mb>
#include <functional>
#include <ostream>

#include "app/PlayOptions.h"
#include "game/autopilot/Autopilot.h"
#include "platform/core/Ref.h"

namespace Tarvex::App {

class PlaySession {
public:
    /// Simulated seconds without a level ending after which the benchmark reports itself stuck.
    static constexpr double kStuckSeconds = 600;

    PlaySession(const PlayOptions& options, std::ostream& out);

    /// Before the first scene: saves the starting level (when --level asks) and creates the
    /// persistent objects. Needs the preference store open and the content registered.
    void Begin();
    /// The benchmark's frame loop: frames of `dt` until the last level ended or `done` says stop.
    /// Returns the exit status.
    int RunBenchmark(double dt, const std::function<bool(int frame)>& done);

private:
    void OnLevelEnded(bool won);
    /// Makes `level` the one built next, as if it were the saved level.
    static void SaveLevel(int level);

    PlayOptions _options;
    std::ostream& _out;
    int _ended = 0;
    int _won = 0;
    Engine::Ref<Autopilot> _autopilot;
};

}  // namespace Tarvex::App
