#pragma once
// The command-line options that choose what is played: the starting level, the player stand-in,
// how many levels, the benchmark and the race trace.
#include <CLI/CLI.hpp>

#include <optional>

namespace Tarvex::App {

struct PlayOptions {
    std::optional<int> level;
    bool autoplay = false;
    std::optional<int> levels;
    bool benchmark = false;
    bool traceRace = false;

    /// Levels the benchmark plays when --levels is not given.
    static constexpr int kBenchmarkLevels = 10;

    /// Adds the options to `app`; --benchmark excludes `windowOnly` (window, screenshot, input).
    void AddTo(CLI::App& app, std::initializer_list<CLI::Option*> windowOnly);
    /// Levels to play before stopping; empty for no limit.
    std::optional<int> LevelLimit() const {
        return benchmark && !levels ? std::optional<int>(kBenchmarkLevels) : levels;
    }
    bool Autopilot() const { return autoplay || benchmark; }
};

}  // namespace Tarvex::App
