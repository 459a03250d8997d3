/*
 * Follows a run level by level and ends it when the level limit is reached. Begin hangs a
 * recorder, and on request a trace and an autopilot, on one persistent object; the recorder's
 * event leads to OnLevelEnded, which counts results and asks the application to quit. RunBenchmark
 * drives the frames itself and watches the same counter for a stalled run, so Begin has to come
 * first. The event handler captures this, so the session must outlive the frames that can raise
 * it.
 */
#include "app/PlaySession.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <fmt/format.h>

#include "framework/persistence/DataManager.h"
#include "framework/persistence/IPrefsManager.h"
#include "framework/persistence/PrefsKey.h"
#include "game/autopilot/Autopilot.h"
#include "game/race/GameManager.h"
#include "game/race/LevelsGenerator.h"
#include "game/trace/RaceRecorder.h"
#include "game/trace/RaceTrace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace Tarvex::App {
namespace {

/// Unscaled seconds the last level's result page shows before the run stops.
constexpr float kLastPageSeconds = 1.5f;

// Works on its own copy, as nth_element reorders the values and the summary asks for two
// percentiles of the same list.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    // The index is rounded down: for 200 values and 0.99, 0.99 * 199 = 197.01 picks index 197 of
    // the sorted order.
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

void PlaySession::SaveLevel(int level) {
    // The level number shown and built is the saved one plus one.
    if (auto store = Lumeno::DataManager::GetManager(Lumeno::DataManager::kDefaultPrefsManagerName))
        store->SetInt(PrefsKey::Level_d_int, level - 1);
}

PlaySession::PlaySession(const PlayOptions& options, std::ostream& out) : _options(options), _out(out) {}

void PlaySession::Begin() {
    if (_options.level) SaveLevel(*_options.level);
    // With --level alone nothing has to be watched, so the saved number is changed and no object
    // is created.
    const bool followsLevels = _options.Autopilot() || _options.LevelLimit() || _options.traceRace;
    if (!followsLevels) return;
    Engine::GameObject* host = Engine::GameObject::Create("PlaySession");
    Engine::GameObject::MarkPersistent(*host);
    host->AddComponent<RaceRecorder>()->LevelEnded().Add([this](const LevelResult& result) {
        if (_options.Autopilot()) _out << result.Line() << '\n' << std::flush;
        OnLevelEnded(result.won);
    });
    if (_options.traceRace) host->AddComponent<RaceTrace>(RaceTrace::Settings{.out = &_out});
    if (_options.Autopilot()) _autopilot = host->AddComponent<Autopilot>();
}

void PlaySession::OnLevelEnded(bool won) {
    ++_ended;
    if (won) ++_won;
    // The benchmark plays every level once: after a loss, RETRY builds the next level instead.
    if (_options.benchmark && !won) SaveLevel(LevelsGenerator::CurrentLevelNumber() + 1);
    // With --benchmark alone the limit is 10: nine calls return below and the tenth goes on to
    // stop the run.
    const std::optional<int> limit = _options.LevelLimit();
    if (!limit || _ended < *limit) return;
    // The benchmark stops at once; a watched run lets the last result page show first, with the
    // stand-in's hands off its button.
    if (Autopilot* autopilot = _autopilot.Get()) autopilot->SetEnabled(false);
    if (_options.benchmark) Engine::Application::Quit();
    else
        Engine::Tweens::DelayedCall(
            kLastPageSeconds, [] { Engine::Application::Quit(); }, true);
}

int PlaySession::RunBenchmark(double dt, const std::function<bool(int frame)>& done) {
    using Clock = std::chrono::steady_clock;
    Engine::Application::SetHeadless(true);
    std::vector<double> frameMicros;
    double simulated = 0;
    double sinceLevelEnd = 0;
    int endedBefore = 0;
    const Clock::time_point begin = Clock::now();
    // The loop knows no level limit of its own. The quit that OnLevelEnded requests ends it only
    // because the caller's done reports it.
    for (int frame = 0; !done(frame); ++frame) {
        const Clock::time_point start = Clock::now();
        Engine::Runtime::Frame(static_cast<float>(dt));
        frameMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        simulated += dt;
        // The frame in which a level ends sets this back to 0; other frames add dt. At 1/60 s, the
        // stuck limit is about 36000 frames without a result.
        sinceLevelEnd = _ended == endedBefore ? sinceLevelEnd + dt : 0;
        endedBefore = _ended;
        if (sinceLevelEnd > kStuckSeconds) {
            std::fprintf(stderr, "tarvex: error: the benchmark made no progress for %.0f simulated seconds; stopped\n",
                         kStuckSeconds);
            return 1;
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    // Speed is simulated time over wall time: 600 simulated seconds run in 4 real ones print as
    // 150.0x.
    _out << fmt::format(
                "benchmark levels={} won={} speed={:.1f}x frame_us_p50={:.1f} frame_us_p99={:.1f} peak_rss_mb={:.1f}\n",
                _ended, _won, wall > 0 ? simulated / wall : 0.0, Percentile(frameMicros, 0.5),
                Percentile(frameMicros, 0.99), PeakRssMb())
         << std::flush;
    return 0;
}

}  // namespace Tarvex::App
