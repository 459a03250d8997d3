#pragma once

namespace Tarvex {

/// A difficulty band: the levels `minLevelRange`..`maxLevelRange` (one-based, both inclusive) may
/// draw the chunks whose difficulty is `difficultyLevel`.
struct DifficultySettings {
    int minLevelRange = 0;
    int maxLevelRange = 0;
    int difficultyLevel = 0;
};

}  // namespace Tarvex
