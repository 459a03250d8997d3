/*
 * Builds the summary line with fixed decimals: 61.5 seconds prints as 61.50, a progress of 0.5 as
 * 0.500.
 */
#include "game/trace/LevelResult.h"

#include <fmt/format.h>

namespace Tarvex {

std::string LevelResult::Line() const {
    return fmt::format(
        "level {} result={} seconds={:.2f} coins={} bots_finished={}/{} bots_progress={:.3f} checksum={}", level,
        won ? "won" : "lost", seconds, coins, botsFinished, bots, botsProgress, checksum);
}

}  // namespace Tarvex
