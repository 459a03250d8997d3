/*
 * Builds the track for the saved level by chaining copies of chunk templates under one parent
 * object, then starts the navigation build and places the runners some frames later through
 * GameManager's end-of-frame callbacks. A shared Level pointer ties these steps together:
 * _scheduledLevel names the generation whose spawn is still wanted, and DestroyLevel clears it.
 * DestroyLevel has to come before the next GenerateLevel, which replaces the parent and the level
 * without destroying the old ones.
 */
#include "game/race/LevelsGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "framework/util/ListExtensions.h"
#include "framework/util/MathExtensions.h"
#include "game/race/GameManager.h"
#include "game/race/UIManager.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "game/track/PointsArea.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace Tarvex {
namespace {

// Levels 5, 10, 15 and so on are bonus levels.
constexpr int kBonusLevelPeriod = 5;
// Counted on the saved number, which is one below the level played: saved 0 to 4, levels 1 to 5,
// share the first palette.
constexpr int kLevelsPerPalette = 5;
// Default chunks placed beyond the finish, so that the track does not end there.
constexpr int kTrailingChunks = 3;
// Frames the navigation build has on its worker thread before the runners are placed, counting
// the one it starts in: at 60 Hz well over a level's build, even on a busy machine, so that no
// frame waits for it.
constexpr int kNavigationBuildFrames = 4;

::DataContainer* SavedValues() {
    Lumeno::IDataManager* data = Lumeno::DataManager::Instance();
    return data ? &data->DataContainer() : nullptr;
}

// The saved number is zero-based: 0 means that level 1 is played. Without a data manager it reads
// as 0 too.
int SavedLevel() {
    ::DataContainer* saved = SavedValues();
    return saved ? saved->Level() : 0;
}

bool IsBonusLevel(int levelNumber) { return levelNumber % kBonusLevelPeriod == 0; }

}  // namespace

int LevelsGenerator::CurrentLevelNumber() {
    // A tampered negative saved level plays level 1; the largest one stays the largest level.
    return std::max(1, Lumeno::MathExtensions::SaturatingAdd(SavedLevel(), 1));
}

// Clamps the level to the span from the lowest to the highest bound of the bands. With bands 1-10
// and 11-30, level 45 draws its chunks as level 30. A level in a gap between two bands comes back
// unchanged and then matches no band.
int LevelsGenerator::BandLevelNumber() const {
    const int level = CurrentLevelNumber();
    if (settings.difficultySettings.empty()) return level;
    int lowest = settings.difficultySettings.front().minLevelRange;
    int highest = settings.difficultySettings.front().maxLevelRange;
    for (const DifficultySettings& band : settings.difficultySettings) {
        lowest = std::min(lowest, band.minLevelRange);
        highest = std::max(highest, band.maxLevelRange);
    }
    if (level > highest) return highest;
    if (level < lowest) return lowest;
    return level;
}

// Bonus levels skip the band warning because their chunks are not filtered by difficulty.
void LevelsGenerator::ReportOutOfRangeLevel(bool bonus) const {
    if (const int saved = SavedLevel(); saved < 0) {
        Engine::EngineLog::Warning(fmt::format("LevelsGenerator: saved level {} is below 0; level 1 is played", saved));
    } else if (const int band = BandLevelNumber(); !bonus && band != CurrentLevelNumber()) {
        Engine::EngineLog::Warning(
            fmt::format("LevelsGenerator: level {} is outside the difficulty bands; it plays the chunks of level {}",
                        CurrentLevelNumber(), band));
    }
}

void LevelsGenerator::GenerateLevel(float length, int botsCount) {
    // PlaceBody stops once a chunk passes the length. Nothing passes NaN or positive infinity, so
    // its loop would go on placing chunks.
    if (!std::isfinite(length)) {
        Engine::EngineLog::Error(
            fmt::format("LevelsGenerator: track length {} is not a number; no level built", length));
        return;
    }
    // The level let go by DestroyLevel stays drawn until now, so that no frame shows an empty
    // track; from here on it neither collides nor adds to the navigation data, and it goes at
    // the end of the frame.
    if (Engine::GameObject* leaving = _leavingLevel.Get()) leaving->SetActive(false);
    _levelParent = Engine::GameObject::Create(fmt::format("Level-{0}", CurrentLevelNumber()));
    _currentLevel = std::make_shared<Level>();
    // From here on, spawn callbacks of earlier generations find another level in this field and
    // stop.
    _scheduledLevel = _currentLevel;

    // Has to precede the steps below: the chunk draws need the seeded state, and in debug mode
    // this call also rewrites the saved level, which the band check, the palette and the draws
    // read.
    const int levelNumber = SeedRandom();
    const bool bonus = IsBonusLevel(levelNumber);
    ReportOutOfRangeLevel(bonus);
    ApplyPalette();

    const ChunkArea* defaultChunk = settings.defaultChunk.Get();
    ChunkArea* start = defaultChunk ? PlaceChunk(*defaultChunk, nullptr) : nullptr;
    if (!start) {
        Engine::EngineLog::Error("LevelsGenerator: the default chunk is missing; the level is empty");
        // Leaving here also skips the navigation build and the spawn, so the runners are not
        // placed.
        return;
    }
    _currentLevel->startChunk = start;

    if (GameManager* manager = GameManager::Instance()) manager->SetActiveLava(!bonus);

    ChunkArea* last = PlaceBody(*start, length, bonus);

    ChunkArea* finish = nullptr;
    if (const ChunkArea* finishTemplate = settings.finishChunk.Get()) finish = PlaceChunk(*finishTemplate, last);
    if (finish) {
        _currentLevel->finishChunk = finish;
        _finishPosition = finish->GetTransform().Position();
        last = finish;
    } else {
        Engine::EngineLog::Error("LevelsGenerator: the finish chunk is missing; the level has no finish");
    }
    // Without a finish these chunks follow the last body chunk. The default template is known to
    // exist here, since the start was made from it; a failed copy sets last to null and ends the
    // loop.
    for (int i = 0; i < kTrailingChunks && last; ++i) last = PlaceChunk(*defaultChunk, last);

    // Recast runs on a worker thread so that no frame of the rebuild is long; the geometry is
    // gathered now, while the new chunks are all there is.
    if (Engine::NavigationSurface* surface = settings.navigationSurface.Get()) surface->BuildDataInBackground();
    ScheduleSpawn(botsCount);
}

// The seed is the configured number times the level number, for example 100 * 7 = 700, so a
// restarted level draws the same chunks and another level normally draws others. In debug mode an
// index of 6 is saved as it is and played as level 7.
int LevelsGenerator::SeedRandom() {
    int levelNumber = CurrentLevelNumber();
    if (settings.debugLevel) {
        if (::DataContainer* saved = SavedValues()) saved->SetLevel(settings.debugLevelIndex);
        levelNumber = settings.debugLevelIndex + 1;
        if (UIManager* hud = UIManager::Instance()) hud->SetLevelText(levelNumber);
    }
    // 32-bit signed product with wrap-around, done unsigned to stay defined.
    const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(settings.randomSeed) *
                                                static_cast<std::uint32_t>(levelNumber));
    Engine::Random::InitState(seed);
    return levelNumber;
}

// With 3 palettes, saved level 12 gives 12 / 5 = 2, the third palette, and 17 gives 3, which wraps
// to the first. A saved -7 gives -1, which becomes 2. The empty list is turned away first because
// the index is taken modulo its size.
void LevelsGenerator::ApplyPalette() {
    const int count = static_cast<int>(settings.palettes.size());
    if (count == 0) {
        Engine::EngineLog::Error("LevelsGenerator: no palettes; the level keeps the current colours");
        return;
    }
    PaletteManager* manager = settings.palletManager.Get();
    if (!manager) {
        Engine::EngineLog::Error("LevelsGenerator: no palette manager; the level keeps the current colours");
        return;
    }
    // A tampered negative saved level must still pick a palette inside the list.
    const int index = ((SavedLevel() / kLevelsPerPalette) % count + count) % count;
    manager->SetPallet(settings.palettes[static_cast<std::size_t>(index)].Get());
}

// Places the lead-in copies of the default chunk first, then random draws, each attached to the
// one before. The length test covers the lead-in too, so a short track may end before its lead-in
// is used up. Returns the last chunk placed, or the start if none was, so the caller has something
// to attach the finish to.
ChunkArea* LevelsGenerator::PlaceBody(ChunkArea& start, float length, bool bonus) {
    int remaining = settings.defaultChunksCount;
    ChunkArea* previous = &start;
    while (true) {
        const ChunkArea* chunkTemplate = nullptr;
        if (remaining >= 1) {
            chunkTemplate = settings.defaultChunk.Get();
            --remaining;
        } else {
            chunkTemplate = DrawChunk(bonus);
        }
        ChunkArea* copy = chunkTemplate ? PlaceChunk(*chunkTemplate, previous) : nullptr;
        // A failed draw, a missing template or a copy without a ChunkArea ends the body early; the
        // finish is still attached to what stands.
        if (!copy) break;
        previous = copy;
        // Half the size is added because the position is taken as the chunk's middle. At z 140
        // with size 20 the far face is at 150, which does not exceed a length of 150, so another
        // chunk follows.
        const float farFace = copy->GetTransform().Position().z + copy->Size().z * 0.5f;
        if (farFace > length) break;
        if (copy->Size().z <= 0) {
            // Such a chunk would never reach the length: the track ends here rather than never.
            Engine::EngineLog::Error(fmt::format("LevelsGenerator: chunk '{}' has no length; the track ends at z {}",
                                                 copy->TypeAsString(), farFace));
            break;
        }
    }
    return previous;
}

// Takes two values from the random sequence: one sets the weight threshold, the other picks among
// the chunks that pass it. Adding, dropping or reordering draws changes the track that a given
// seed produces.
const ChunkArea* LevelsGenerator::DrawChunk(bool bonus) {
    const ChunkList candidates = bonus ? settings.bonusChunks : GetChunksByDifficulty(settings.chunks);
    const float randomValue = Engine::Random::Value();
    const ChunkList filtered = GetChunksByRandomValue(candidates, randomValue);
    if (filtered.empty()) {
        Engine::EngineLog::Error(fmt::format("LevelsGenerator: no {} chunk for level {} takes a draw of {}",
                                             bonus ? "bonus" : "regular", CurrentLevelNumber(), randomValue));
        return nullptr;
    }
    return filtered[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(filtered.size())))].Get();
}

// The start chunk has no previous one and stays where it was instantiated; later chunks are
// attached on the +z side of their predecessor. Returns null if the copy has no ChunkArea; that
// copy is not listed but remains a child of the level object.
ChunkArea* LevelsGenerator::PlaceChunk(const ChunkArea& chunkTemplate, const ChunkArea* previous) {
    Engine::GameObject* copy =
        Engine::GameObject::Instantiate(chunkTemplate.GetGameObject(), _levelParent->GetTransform());
    auto* chunk = copy->GetComponent<ChunkArea>();
    if (!chunk) return nullptr;
    if (previous) chunk->AttachTo(*previous, Engine::Math::kForward);
    _currentLevel->allChunks.emplace_back(chunk);
    return chunk;
}

void LevelsGenerator::ScheduleSpawn(int botsCount) {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        Engine::EngineLog::Error("LevelsGenerator: no game manager; the runners are not placed");
        return;
    }
    SpawnWhenSurfaceReady(_currentLevel, botsCount, kNavigationBuildFrames);
}

// Counts down by scheduling itself again from inside the callback, which GameManager then runs one
// frame later. Starting with 4, three callbacks only pass the count on and the fourth spawns the
// runners.
void LevelsGenerator::SpawnWhenSurfaceReady(std::shared_ptr<Level> level, int botsCount, int framesLeft) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // Each step belongs to the generation that scheduled it; a newer one or DestroyLevel makes it moot.
    Engine::Ref<LevelsGenerator> self(this);
    manager->ExecuteOnNextFrame([self, level = std::move(level), botsCount, framesLeft]() mutable {
        // DestroyLevel leaves _scheduledLevel null, which never equals the level held here, so a
        // spawn pending for a destroyed level is dropped.
        if (!self || self->_scheduledLevel != level) return;
        if (framesLeft > 1) {
            self->SpawnWhenSurfaceReady(std::move(level), botsCount, framesLeft - 1);
            return;
        }
        // Always the same frame, however fast the build ran, so that a race replays alike; a
        // build that is not done by then is waited for.
        if (Engine::NavigationSurface* surface = self->settings.navigationSurface.Get()) surface->FinishBuild();
        self->SpawnRunners(*level, botsCount);
    });
}

// Places the player first, then the bots, so a level with no bots still resets the player. Without
// a PointsArea on the start chunk nobody is moved.
void LevelsGenerator::SpawnRunners(Level& level, int botsCount) {
    ChunkArea* start = level.startChunk.Get();
    const PointsArea* points = start ? start->GetComponent<PointsArea>() : nullptr;
    if (!points) return;

    GameManager* manager = GameManager::Instance();
    if (PlayerController* player = manager ? manager->Player() : nullptr) {
        if (const Engine::Transform* spawn = points->PlayerSpawnPoint())
            player->GetTransform().SetPosition(spawn->Position());
        if (PersonController* person = player->PersonController()) person->ResetPerson();
    }

    // Each bot needs a spawn point of its own: 12 bots asked for with 8 points gives 8, and a
    // negative request gives none.
    const int count = std::clamp(botsCount, 0, static_cast<int>(points->AISpawnPoints().size()));
    // A separate copy, because each draw below removes the point it returns; this keeps two bots
    // off the same point.
    std::vector<Engine::Ref<Engine::Transform>> free = points->AISpawnPoints();
    ChunkArea* finish = level.finishChunk.Get();
    const PointsArea* targets = finish ? finish->GetComponent<PointsArea>() : nullptr;
    if (count <= 0) return;

    const AIPersonController* botTemplate = settings.aiCharacterTemplate.Get();
    if (!botTemplate) {
        Engine::EngineLog::Error("LevelsGenerator: no bot template; no bot is spawned");
        return;
    }
    if (!targets || targets->AISpawnPoints().empty())
        Engine::EngineLog::Error("LevelsGenerator: the finish chunk has no bot destinations; the bots stand still");

    for (int i = 0; i < count; ++i) {
        const Engine::Transform* point = Lumeno::ListExtensions::GetRandomAndRemove(free).Get();
        if (!point) continue;
        Engine::GameObject* copy = Engine::GameObject::Instantiate(botTemplate->GetGameObject());
        copy->GetTransform().SetPositionAndRotation(point->Position(), Engine::Quaternion(1, 0, 0, 0));
        auto* bot = copy->GetComponent<AIPersonController>();
        if (!bot) continue;
        if (targets && !targets->AISpawnPoints().empty()) {
            // Destinations are not removed when drawn, so several bots may run to the same one.
            const auto& destinations = targets->AISpawnPoints();
            bot->SetTarget(
                destinations[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(destinations.size())))]
                    .Get());
        }
        // A touch in the frames before the spawn has started the race already.
        if (manager && manager->CurrentGameState() == GameState::Gameplay) bot->Activate();
        level.bots.emplace_back(bot);
    }
}

// Before the spawn the bot list is empty and this does nothing; SpawnRunners then activates the
// bots itself if the race is already running.
void LevelsGenerator::StartBots() {
    if (!_currentLevel) return;
    for (const Engine::Ref<AIPersonController>& bot : _currentLevel->bots)
        if (AIPersonController* b = bot.Get()) b->Activate();
}

void LevelsGenerator::DestroyLevel() {
    _scheduledLevel.reset();
    // Kept so that the next GenerateLevel can deactivate the old track before its own chunks and
    // navigation data are made.
    _leavingLevel = _levelParent;
    if (Engine::GameObject* parent = _levelParent.Get()) Engine::GameObject::Destroy(parent);
    if (!_currentLevel) return;
    for (const Engine::Ref<AIPersonController>& bot : _currentLevel->bots)
        if (AIPersonController* b = bot.Get()) Engine::GameObject::Destroy(&b->GetGameObject());
}

// Bands may overlap: with an easy band 1-10 and a medium band 5-20, level 7 gets the chunks of
// both. If two matching bands share a difficulty, its chunks are listed twice and are drawn more
// often.
LevelsGenerator::ChunkList LevelsGenerator::GetChunksByDifficulty(const ChunkList& chunks) const {
    const int levelNumber = BandLevelNumber();
    ChunkList result;
    for (const DifficultySettings& band : settings.difficultySettings) {
        if (band.minLevelRange > levelNumber || levelNumber > band.maxLevelRange) continue;
        for (const Engine::Ref<ChunkArea>& chunk : chunks)
            if (chunk && chunk->Difficulty() == band.difficultyLevel) result.push_back(chunk);
    }
    return result;
}

// One draw is held against all the weights: at 0.5 a chunk of weight 0.8 stays, at 0.9 it drops
// out. Heavier chunks are therefore candidates more often. If every weight lies below the draw the
// result is empty, and PlaceBody ends the body there.
LevelsGenerator::ChunkList LevelsGenerator::GetChunksByRandomValue(const ChunkList& chunks, float randomValue) {
    ChunkList result;
    for (const Engine::Ref<ChunkArea>& chunk : chunks)
        if (chunk && chunk->RandomWeight() >= randomValue) result.push_back(chunk);
    return result;
}

void LevelsGenerator::VisitRefs(Engine::RefVisitor& v) {
    v(settings.navigationSurface);
    v(settings.aiCharacterTemplate);
    v(settings.defaultChunk);
    v(settings.finishChunk);
    v(settings.chunks);
    v(settings.bonusChunks);
    v(settings.palletManager);
    v(settings.palettes);
    v(_levelParent);
    v(_leavingLevel);
}

}  // namespace Tarvex
