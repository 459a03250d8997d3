#pragma once
// Builds the current level's track from chunk templates, deterministically from the level number:
// the engine's random generator is seeded with the level number times the base seed, and every
// draw follows in a fixed order, so a level number always yields the same chunk sequence.
//
// Order of work: the level DestroyLevel let go is switched off, then level object, seed, palette,
// start chunk, lava on/off (off on every fifth level, which draws from the bonus chunks instead),
// the body up to the requested length, the finish and three trailing chunks; the navigation data
// is then rebuilt over the new chunks on a worker thread. A fixed number of frames later, at the
// end of a frame, the player is put on the start chunk and the bots are spawned on the fresh data.
// That step belongs to the generation that scheduled it and does nothing once another generation
// has replaced it or its level was destroyed.
#include <memory>
#include <vector>

#include "game/race/DifficultySettings.h"
#include "game/race/Level.h"
#include "game/racers/Palette.h"
#include "game/racers/PaletteManager.h"
#include "game/track/ChunkArea.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavigationSurface.h"

namespace Tarvex {

class AIPersonController;

class LevelsGenerator final : public Engine::Component {
    ENGINE_COMPONENT(LevelsGenerator)
public:
    using ChunkList = std::vector<Engine::Ref<ChunkArea>>;

    struct Settings {
        /// A level's seed is this times its one-based number (32-bit, wrapping).
        int randomSeed = 0;
        Engine::Ref<Engine::NavigationSurface> navigationSurface{};
        /// The bot template copied for every bot.
        Engine::Ref<AIPersonController> aiCharacterTemplate{};
        /// Start chunk, lead-in chunks and the three chunks behind the finish; needs a PointsArea
        /// for the runners to be placed.
        Engine::Ref<ChunkArea> defaultChunk{};
        /// Carries the finish arch; its PointsArea holds the bots' destinations.
        Engine::Ref<ChunkArea> finishChunk{};
        /// Regular chunks, filtered by the difficulty bands of the level.
        ChunkList chunks{};
        /// Chunks of every fifth level.
        ChunkList bonusChunks{};
        /// Plain chunks after the start chunk before the random ones begin.
        int defaultChunksCount = 0;
        std::vector<DifficultySettings> difficultySettings{};
        Engine::Ref<PaletteManager> palletManager{};
        /// Used in turn, one per five levels; must not be empty.
        std::vector<Engine::Ref<Palette>> palettes{};
        /// Builds level `debugLevelIndex` + 1 every time and saves it as the current level.
        bool debugLevel = false;
        int debugLevelIndex = 0;
    };
    Settings settings;

    LevelsGenerator() = default;
    explicit LevelsGenerator(Settings s) : settings(std::move(s)) {}

    /// Builds the track up to `length` along +z, starts the navigation rebuild and schedules the
    /// spawn of the player and of up to `botsCount` bots.
    void GenerateLevel(float length, int botsCount);
    /// Destroys the level object (every chunk) and the bots at the end of the frame; the record
    /// stays until the next generation.
    void DestroyLevel();
    /// Lets every bot of the level run; bots spawned later into a race under way run as well.
    void StartBots();

    /// The saved level + 1 (1 while no data manager exists), held within 1 and the largest int.
    static int CurrentLevelNumber();
    /// The level number the difficulty bands are looked up with: the current one, moved into the
    /// span of the bands when it lies past the last one.
    int BandLevelNumber() const;
    /// World position of the finish chunk.
    Engine::Vector3 FinishPosition() const { return _finishPosition; }
    /// The record of the last generation, or null before the first.
    const Level* CurrentLevel() const { return _currentLevel.get(); }

    /// The templates admitted by every band that contains BandLevelNumber, band by band, in
    /// array order; a template admitted by two bands is listed twice.
    ChunkList GetChunksByDifficulty(const ChunkList& chunks) const;
    /// The templates whose weight is at least `randomValue`, in array order.
    static ChunkList GetChunksByRandomValue(const ChunkList& chunks, float randomValue);

    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// Seeds the engine's generator for this generation; returns the level number built.
    int SeedRandom();
    /// One warning line when the saved level is below 0 or the level lies past the bands.
    void ReportOutOfRangeLevel(bool bonus) const;
    void ApplyPalette();
    /// Places the chunks after the start chunk until one crosses `length`; returns the last one.
    ChunkArea* PlaceBody(ChunkArea& start, float length, bool bonus);
    /// The template of the next random chunk (two draws: the weight threshold, then the index);
    /// null, with an error line, when the draw has no candidate.
    const ChunkArea* DrawChunk(bool bonus);
    /// Copies `chunkTemplate` under the level object, attaches it behind `previous` (if any) and
    /// records it; null when the copy carries no chunk.
    ChunkArea* PlaceChunk(const ChunkArea& chunkTemplate, const ChunkArea* previous);
    /// Places the runners once the navigation build had its frames.
    void ScheduleSpawn(int botsCount);
    /// Places the runners at the end of the `framesLeft`-th frame from now, on a finished surface.
    void SpawnWhenSurfaceReady(std::shared_ptr<Level> level, int botsCount, int framesLeft);
    void SpawnRunners(Level& level, int botsCount);

    Engine::Ref<Engine::GameObject> _levelParent;
    /// The level DestroyLevel let go, drawn until the next generation replaces it.
    Engine::Ref<Engine::GameObject> _leavingLevel;
    std::shared_ptr<Level> _currentLevel;
    /// The generation whose end-of-frame steps may still run; DestroyLevel drops it, since the
    /// record outlives its level and bots spawned for a destroyed level would never be removed.
    std::shared_ptr<Level> _scheduledLevel;
    Engine::Vector3 _finishPosition{0};
};

}  // namespace Tarvex
