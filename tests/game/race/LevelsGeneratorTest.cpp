/*
 * Checks how a level is built from chunk templates and filled with runners. The saved level
 * decides the seed, palette, lava and candidate chunks; GenerateLevel lays the track at once, the
 * navigation build starts at the end of a frame, and the runners follow at a fixed later frame.
 * Tests therefore read chunks right after a rebuild but step frames before looking at runners. The
 * second fixture adds a navigation surface and a bot template, and covers levels replaced or
 * restarted while their spawn step is still pending.
 */
#include "game/race/LevelsGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/race/GameManager.h"
#include "game/race/LavaWave.h"
#include "game/race/RaceWorld.h"
#include "game/racers/AIPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;
using Names = std::vector<std::string>;

// Chunks besides the body: start, finish and the three behind it.
constexpr std::size_t kFixedChunks = 5;
// Navigation data from every walkable collider: the chunks are not below the surface's object.
const Engine::NavigationSurface::Settings kCollectAll{.collect = Engine::NavigationSurface::Settings::Collect::All};
// Frames from a generation to its runners: the navigation build starts at the end of the first,
// the runners are placed at the end of the fourth.
constexpr int kSpawnFrames = 4;

class LevelsGeneratorTest : public RaceWorld {
protected:
    /// A generator over the base templates plus a lava wave, after the scene's first frame built
    /// the saved level `savedLevel`.
    void Start(int savedLevel = 0, LevelsGenerator::Settings settings = {}) {
        // The wave is handed to the manager before the first frame, because the build in that
        // frame already switches it off on a bonus level.
        lava = GameObject::Create("Lava")->AddComponent<LavaWave>();
        manager->settings.lavaWave = lava;
        SetSavedLevel(savedLevel);
        // Settings without a default chunk stand for the base settings, so a missing default chunk
        // can't be tested through Start. Such a test changes generator->settings afterwards.
        MakeGenerator(settings.defaultChunk ? std::move(settings) : BaseSettings());
        Step(1, kDt);
    }
    void Regenerate(float length = 150, int bots = 0) {
        // Both halves run within one frame: the old level's object lives on until the frame ends,
        // while the new chunks can be read straight away.
        generator->DestroyLevel();
        generator->GenerateLevel(length, bots);
    }
    Names Body() const {
        const Names all = ChunkNames();
        // Drops the start chunk in front and the finish with its three trailers behind: of 7
        // chunks, those at index 1 and 2 remain. This holds for a single lead-in chunk; with more,
        // the extra ones would count as body.
        return all.size() < kFixedChunks ? Names{} : Names(all.begin() + 1, all.end() - 4);
    }

    LavaWave* lava = nullptr;
};

TEST_F(LevelsGeneratorTest, SeedPaletteLavaAndChunkSetFollowTheLevelNumber) {
    Start();
    struct Case {
        int savedLevel;
        int seed;
        std::size_t palette;
        bool bonus;
    };
    // The rows fit a seed of 7 times the level number, a palette that changes after five levels
    // and wraps after the third, and a bonus on multiples of five. Saved level 14 is level 15:
    // seed 105, palette 2, bonus.
    for (const Case& c : {Case{0, 7, 0, false}, Case{4, 35, 0, true}, Case{5, 42, 1, false}, Case{14, 105, 2, true},
                          Case{15, 112, 0, false}}) {
        SCOPED_TRACE(c.savedLevel);
        SetSavedLevel(c.savedLevel);
        Regenerate();
        EXPECT_EQ(groundMaterial.MainColor(), palettes[c.palette]->Ground());
        EXPECT_EQ(lava->GetGameObject().ActiveSelf(), !c.bonus);
        EXPECT_NE(GameObject::Find("Level-" + std::to_string(c.savedLevel + 1)), nullptr);
        // Replaying the seed gives the body: per random chunk a threshold draw, then an index draw.
        Engine::Random::InitState(c.seed);
        for (const std::string& name : Body()) {
            // Drawn on bonus levels too, although their candidates here don't depend on it.
            // Skipping it would shift the index draws that follow in the sequence.
            const float r = Engine::Random::Value();
            // EasyB drops out when the draw exceeds 0.5: a draw of 0.3 leaves two candidates, a
            // draw of 0.7 leaves EasyA alone.
            const Names candidates = c.bonus     ? Names{"BonusA", "BonusB"}
                                     : r <= 0.5f ? Names{"EasyA", "EasyB"}
                                                 : Names{"EasyA"};
            const int index = Engine::Random::Range(0, static_cast<int>(candidates.size()));
            EXPECT_EQ(name, candidates[static_cast<std::size_t>(index)]);
        }
    }
}

TEST_F(LevelsGeneratorTest, TheTrackRunsEndToEndPastTheLengthThenTheFinishAndThreeTrailers) {
    Start(2);
    const Names names = ChunkNames();
    const std::vector<float> zs = ChunkZs();
    const Level* level = generator->CurrentLevel();
    ASSERT_GE(names.size(), kFixedChunks + 1);
    EXPECT_EQ(names.front(), "Default");
    EXPECT_EQ(level->startChunk.Get(), level->allChunks.front().Get());
    EXPECT_EQ(Names(names.end() - 4, names.end()), (Names{"Finish", "Default", "Default", "Default"}));
    EXPECT_EQ(level->finishChunk.Get(), level->allChunks[names.size() - 4].Get());
    for (std::size_t i = 1; i < level->allChunks.size(); ++i) {
        const ChunkArea& a = *level->allChunks[i - 1];
        const ChunkArea& b = *level->allChunks[i];
        // Positions are chunk centres, so touching neighbours lie half of each length apart:
        // lengths 10 and 20 give 15.
        EXPECT_NEAR(zs[i], zs[i - 1] + a.Size().z / 2 + b.Size().z / 2, 1e-3f) << i;
        EXPECT_EQ(b.GetTransform().Parent(), &GameObject::Find("Level-3")->GetTransform());
    }
    // The finish and its trailers take the last four places, so the last random chunk is at size -
    // 5.
    const std::size_t lastBody = names.size() - 5;
    auto farFace = [&](std::size_t i) { return zs[i] + level->allChunks[i]->Size().z / 2; };
    // Chunks are added until the far face passes the length, so the last one ends beyond 150 and
    // the one before it does not.
    EXPECT_GT(farFace(lastBody), 150.f);
    EXPECT_LE(farFace(lastBody - 1), 150.f);
    EXPECT_EQ(generator->FinishPosition(), level->finishChunk->GetTransform().Position());
    for (const std::string& name : Body()) EXPECT_NE(name, "Hard") << "outside every band";

    Regenerate();
    // The rebuild uses the same level number and reseeds the generator, so earlier draws, such as
    // those of the first build, must not show in the result.
    EXPECT_EQ(ChunkNames(), names) << "the same level number builds the same track";
    EXPECT_EQ(ChunkZs(), zs);
}

TEST_F(LevelsGeneratorTest, AShortTrackStillHasItsLeadInTheFinishAndTheTrailers) {
    LevelsGenerator::Settings s = BaseSettings();
    s.defaultChunksCount = 2;
    Start(0, std::move(s));
    // The two lead-in chunks already reach past a length of 5, so no random chunk is drawn between
    // them and the finish.
    Regenerate(5);
    EXPECT_EQ(ChunkNames(), (Names{"Default", "Default", "Finish", "Default", "Default", "Default"}));
}

TEST_F(LevelsGeneratorTest, DebugModeBuildsAndSavesItsLevel) {
    LevelsGenerator::Settings s = BaseSettings();
    s.debugLevel = true;
    // The index counts from 0 like the saved level, so 9 means level 10: a multiple of five and
    // therefore a bonus level, in the second group of five and therefore palette 1.
    s.debugLevelIndex = 9;
    Start(0, std::move(s));
    EXPECT_EQ(SavedLevel(), 9);
    EXPECT_EQ(currentLevelText->text, "10");
    EXPECT_EQ(nextLevelText->text, "11");
    EXPECT_NE(GameObject::Find("Level-1"), nullptr) << "named before the override";
    EXPECT_FALSE(lava->GetGameObject().ActiveSelf()) << "level 10 is a bonus level";
    EXPECT_EQ(groundMaterial.MainColor(), palettes[1]->Ground());
    for (const std::string& name : Body()) EXPECT_TRUE(name == "BonusA" || name == "BonusB") << name;
}

TEST_F(LevelsGeneratorTest, BandsAddTheirChunksOncePerMatchingBandAndWeightsAreThresholds) {
    LevelsGenerator::Settings s = BaseSettings();
    // The first band overlaps both others: levels 1 to 5 match two bands of difficulty 1, levels 6
    // to 10 match one of difficulty 1 and one of difficulty 2.
    s.difficultySettings = {{.minLevelRange = 1, .maxLevelRange = 10, .difficultyLevel = 1},
                            {.minLevelRange = 1, .maxLevelRange = 5, .difficultyLevel = 1},
                            {.minLevelRange = 6, .maxLevelRange = 10, .difficultyLevel = 2}};
    Start(0, std::move(s));
    ChunkArea* a = ChunkTemplate("A", 10, 1, 1);
    ChunkArea* b = ChunkTemplate("B", 10, 1, 2);
    auto names = [](const LevelsGenerator::ChunkList& list) {
        Names out;
        for (const auto& c : list) out.push_back(c->TypeAsString());
        return out;
    };
    SetSavedLevel(2);  // level 3: both difficulty-1 bands
    // A is listed once per matching band, which doubles its share of the index draw, while B with
    // difficulty 2 matches neither band.
    EXPECT_EQ(names(generator->GetChunksByDifficulty({a, b})), (Names{"A", "A"}));
    SetSavedLevel(6);  // level 7
    EXPECT_EQ(names(generator->GetChunksByDifficulty({a, b})), (Names{"A", "B"}));
    SetSavedLevel(10);  // level 11, past the last band: plays the nearest one, level 10's
    EXPECT_EQ(names(generator->GetChunksByDifficulty({a, b})), (Names{"A", "B"}));

    // The null entry stands for an empty slot in the content and has to be skipped whatever the
    // draw is.
    const LevelsGenerator::ChunkList weighted{ChunkTemplate("W1", 10, 1), ChunkTemplate("W05", 10, 0.5f),
                                              ChunkTemplate("W0", 10, 0), nullptr};
    struct Case {
        float draw;
        Names expected;
    };
    // A chunk stays when its weight is at least the draw. The comparison is inclusive: 0.5 still
    // keeps W05 and 0.51 drops it.
    for (const Case& c :
         {Case{0, {"W1", "W05", "W0"}}, Case{0.5f, {"W1", "W05"}}, Case{0.51f, {"W1"}}, Case{1, {"W1"}}}) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(names(LevelsGenerator::GetChunksByRandomValue(weighted, c.draw)), c.expected);
    }
}

TEST_F(LevelsGeneratorTest, BrokenContentEndsTheTrackWithOneErrorLine) {
    struct Case {
        const char* name;
        std::function<void(LevelsGenerator::Settings&)> breakIt;
        Names expected;
    };
    // With no candidates the track goes straight to the finish. A chunk of length 0 would never
    // bring the track nearer its length, so building stops after placing it once. An empty
    // expected list means that the exact chunks are not compared, just that at least four exist.
    const std::vector<Case> cases{
        {"no candidate",
         [](LevelsGenerator::Settings& s) { s.chunks.clear(); },
         {"Default", "Finish", "Default", "Default", "Default"}},
        {"chunk without length",
         [this](LevelsGenerator::Settings& s) { s.chunks = {ChunkTemplate("Flat", 0)}; },
         {"Default", "Flat", "Finish", "Default", "Default", "Default"}},
        {"no finish", [](LevelsGenerator::Settings& s) { s.finishChunk = nullptr; }, {}},
        {"no palettes", [](LevelsGenerator::Settings& s) { s.palettes.clear(); }, {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelsGenerator::Settings s = BaseSettings();
        // The breakage is applied to settings fetched anew for the row, so it does not add up from
        // one row to the next.
        c.breakIt(s);
        generator->settings = std::move(s);
        // Cleared right before the rebuild, so the count of one covers this build alone.
        log.clear();
        Regenerate();
        EXPECT_EQ(LinesOf(Engine::LogType::Error).size(), 1u);
        if (!c.expected.empty()) {
            EXPECT_EQ(ChunkNames(), c.expected);
        }
        EXPECT_GE(ChunkNames().size(), 4u) << "the level is still built";
    }
    generator->settings = BaseSettings();
    // The default chunk supplies the lead-in and the trailers, so without it no chunks are placed,
    // unlike in the rows above.
    generator->settings.defaultChunk = nullptr;
    log.clear();
    Regenerate();
    EXPECT_EQ(LinesOf(Engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(ChunkNames().empty());
    // Runs the following frames on a level without chunks, so that work left for later frames
    // meets it too.
    Step(3, kDt);
}

TEST_F(LevelsGeneratorTest, SavedLevelsOutsideTheBandsPlayTheNearestBandWithOneLine) {
    struct Case {
        int savedLevel;
        int levelNumber;
        std::size_t warnings;
    };
    Start();
    // A saved level of -3 is raised to level 1, while 150 keeps its number 151 and borrows the
    // chunks of the nearest band. 2147483647 is the largest int, so adding 1 would overflow and
    // the level number stays there. None of these level numbers is a multiple of five, which is
    // why easy chunks are expected below.
    for (const Case& c : {Case{0, 1, 0}, Case{98, 99, 0}, Case{150, 151, 1}, Case{-3, 1, 1},
                          Case{2147483646, 2147483647, 1}, Case{2147483647, 2147483647, 1}}) {
        SCOPED_TRACE(c.savedLevel);
        SetSavedLevel(c.savedLevel);
        log.clear();
        Regenerate();
        EXPECT_EQ(LevelsGenerator::CurrentLevelNumber(), c.levelNumber);
        EXPECT_NE(GameObject::Find("Level-" + std::to_string(c.levelNumber)), nullptr);
        EXPECT_EQ(LinesOf(Engine::LogType::Warning).size(), c.warnings);
        EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
        const Names body = Body();
        ASSERT_FALSE(body.empty());
        for (const std::string& name : body) EXPECT_TRUE(name == "EasyA" || name == "EasyB") << name;
        // Ends the frame, so that the level let go by this rebuild is destroyed before the next
        // row.
        Step(1, kDt);
    }
}

TEST_F(LevelsGeneratorTest, TheRunnersArePlacedAFixedNumberOfFramesLaterOnTheFreshNavigationData) {
    auto* surface = GameObject::Create("Navigation")->AddComponent<Engine::NavigationSurface>(kCollectAll);
    GameObject* player = MakePlayer({3, 0, -20});
    LevelsGenerator::Settings s = BaseSettings();
    s.navigationSurface = surface;
    lava = GameObject::Create("Lava")->AddComponent<LavaWave>();
    MakeGenerator(std::move(s));
    Step(1, kDt);  // generation before the first frame, the navigation build starts at its end
    EXPECT_TRUE(surface->IsBuilding()) << "on a worker thread";
    // One frame has run and these are the second and third, which leaves the placement for the end
    // of the fourth.
    Step(kSpawnFrames - 2, kDt);
    EXPECT_NEAR(player->GetTransform().Position().z, -20, 0.01f) << "not placed yet";
    Step(1, kDt);
    EXPECT_TRUE(surface->HasData());
    const Engine::Vector3 start = generator->CurrentLevel()->startChunk->GetTransform().Position();
    // The start chunk's player point lies 2 behind the chunk's centre.
    const Engine::Vector3 spawn = start + Engine::Vector3(0, 0, -2);
    EXPECT_NEAR(player->GetTransform().Position().x, spawn.x, 1e-4f);
    EXPECT_NEAR(player->GetTransform().Position().z, spawn.z, 1e-4f);

    generator->DestroyLevel();
    EXPECT_TRUE(surface->HasData()) << "cleared only by the next generation";
    generator->GenerateLevel(150, 0);
    // The data is dropped by GenerateLevel itself, with no frame in between, so runners can't be
    // placed on the previous track's data.
    EXPECT_FALSE(surface->HasData());
}

// A level let go and a new one built in the same frame: the build gathers the new track alone,
// though the old one is still there until the end of the frame.
TEST_F(LevelsGeneratorTest, TheNavigationDataOfARebuildCoversTheNewTrackAlone) {
    auto* surface = GameObject::Create("Navigation")->AddComponent<Engine::NavigationSurface>(kCollectAll);
    LevelsGenerator::Settings s = BaseSettings();
    s.navigationSurface = surface;
    Start(0, std::move(s));
    // The first track is made much longer than the second, so that its finish lies well beyond the
    // new track and can tell the two apart.
    Regenerate(400);
    Step(kSpawnFrames, kDt);
    const Engine::Vector3 oldFinish = generator->FinishPosition();
    ASSERT_GT(oldFinish.z, 400.f);
    ASSERT_TRUE(surface->HasPath({0, 0, 0}, oldFinish));

    // The Ref turns false once its object is destroyed, so it shows whether the old level is still
    // there without touching freed memory.
    Engine::Ref<GameObject> oldLevel = GameObject::Find("Level-1");
    Regenerate(150);
    EXPECT_TRUE(oldLevel) << "destroyed at the end of the frame";
    Step(kSpawnFrames, kDt);
    EXPECT_FALSE(oldLevel);
    ASSERT_TRUE(surface->HasData());
    EXPECT_LT(generator->FinishPosition().z, oldFinish.z - 100);
    EXPECT_TRUE(surface->HasPath({0, 0, 0}, generator->FinishPosition()));
    // The surface collects from the whole scene, and the old chunks still exist when the rebuild
    // is requested. Had they been gathered, this path would be found.
    EXPECT_FALSE(surface->HasPath({0, 0, 0}, oldFinish)) << "nothing of the level let go is walkable";
}

TEST_F(LevelsGeneratorTest, AStartChunkWithoutPointsPlacesNobody) {
    LevelsGenerator::Settings s = BaseSettings();
    // This template carries no spawn points, unlike the base default chunk, so the placement step
    // has nowhere to put the player or a bot.
    s.defaultChunk = ChunkTemplate("Plain", 10);
    GameObject* player = MakePlayer({3, 0, -20});
    Start(0, std::move(s));
    log.clear();
    // Together with the frame inside Start this makes four, so the placement step has come and
    // gone when the player's position is checked.
    Step(3, kDt);
    EXPECT_NEAR(player->GetTransform().Position().z, -20, 0.01f);
    EXPECT_TRUE(generator->CurrentLevel()->bots.empty());
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

TEST_F(LevelsGeneratorTest, DestroyLevelRemovesTheChunksAndKeepsTheRecord) {
    Start();
    Engine::Ref<GameObject> level = GameObject::Find("Level-1");
    generator->DestroyLevel();
    Step(1, kDt);
    EXPECT_FALSE(level);
    ASSERT_NE(generator->CurrentLevel(), nullptr);
    // The record keeps its list entries although the objects are gone, while startChunk reads as
    // empty. Code that walks allChunks after DestroyLevel must therefore test each entry.
    EXPECT_FALSE(generator->CurrentLevel()->allChunks.empty());
    EXPECT_FALSE(generator->CurrentLevel()->startChunk);
    generator->DestroyLevel();  // twice is harmless
    // Starting the bots of a destroyed level has to be harmless as well.
    generator->StartBots();
    Step(1, kDt);
}

class LevelsGeneratorBotsTest : public LevelsGeneratorTest {
protected:
    void SetUp() override {
        LevelsGeneratorTest::SetUp();
        auto* surface = GameObject::Create("Navigation")->AddComponent<Engine::NavigationSurface>(kCollectAll);
        LevelsGenerator::Settings s = BaseSettings();
        s.navigationSurface = surface;
        s.aiCharacterTemplate = MakeBotTemplate()->GetComponent<AIPersonController>();
        MakePlayer({0, 0, -20});
        Start(0, std::move(s));
        // Start has already run one frame, so this completes the fourth and the first level's
        // runners are placed before a test begins.
        Step(kSpawnFrames - 1, kDt);
    }
    static std::vector<Engine::Vector3> Points(const ChunkArea& chunk) {
        std::vector<Engine::Vector3> out;
        // Used for both ends of the track: the start chunk's points are where bots appear, the
        // finish chunk's points are where they are sent.
        for (const auto& p : chunk.GetComponent<PointsArea>()->AISpawnPoints()) out.push_back(p->Position());
        return out;
    }
};

TEST_F(LevelsGeneratorBotsTest, OneBotPerSpawnPointAtMostEachSentToAFinishPoint) {
    struct Case {
        int requested;
        std::size_t spawned;
    };
    // The start chunk has three points, so a request for 5 is cut to 3, and a negative request
    // counts as none.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{5, 3}}) {
        SCOPED_TRACE(c.requested);
        Regenerate(150, c.requested);
        Step(kSpawnFrames, kDt);
        const Level& level = *generator->CurrentLevel();
        ASSERT_EQ(level.bots.size(), c.spawned);
        EXPECT_EQ(LiveBots().size(), c.spawned) << "the previous level's bots are gone";
        const std::vector<Engine::Vector3> spawns = Points(*level.startChunk);
        const std::vector<Engine::Vector3> targets = Points(*level.finishChunk);
        std::vector<Engine::Vector3> used;
        for (const auto& bot : level.bots) {
            ASSERT_TRUE(bot);
            EXPECT_EQ(bot->GetTransform().Parent(), nullptr) << "not part of the level object";
            EXPECT_FALSE(bot->IsCanMove()) << "waits for the race";
            const Engine::Vector3 at = bot->GetTransform().Position();
            auto near = [&](const std::vector<Engine::Vector3>& points, Engine::Vector3 p, float reach) {
                return std::any_of(points.begin(), points.end(), [&](Engine::Vector3 q) {
                    // Heights are left out, since a bot standing on the navigation data need not
                    // be exactly as high as its point.
                    return glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z)) < reach;
                });
            };
            EXPECT_TRUE(near(spawns, at, 0.3f)) << at.x << " " << at.z;
            EXPECT_FALSE(near(used, at, 0.3f)) << "one bot per point";
            used.push_back(at);
            EXPECT_TRUE(near(targets, bot->GetComponent<Engine::NavigationAgent>()->Destination(), 0.01f));
        }
    }
    // The last row left three bots waiting, and this call lets them go without a change of game
    // state.
    generator->StartBots();
    for (const auto& bot : generator->CurrentLevel()->bots) EXPECT_TRUE(bot->IsCanMove());
    generator->DestroyLevel();
    Step(1, kDt);
    EXPECT_TRUE(LiveBots().empty());
}

TEST_F(LevelsGeneratorBotsTest, AGenerationReplacedBeforeItsSpawnStepSpawnsNothing) {
    Regenerate(150, 3);
    Step(1, kDt);                      // its navigation build started, its spawn step is pending
    generator->GenerateLevel(150, 3);  // replaced without a DestroyLevel in between
    // Both generations would reach their spawn step within these frames. The replaced one has to
    // notice that it is no longer current, or there would be six bots instead of three.
    Step(kSpawnFrames, kDt);
    EXPECT_EQ(LiveBots().size(), 3u) << "only the current level's bots";
    EXPECT_EQ(generator->CurrentLevel()->bots.size(), 3u);
}

TEST_F(LevelsGeneratorBotsTest, ARestartBeforeTheSpawnStepLeavesNoStrayBots) {
    // RestartLevel takes its bot count from the manager's settings, so this has to match the
    // number passed to Regenerate.
    manager->settings.botsCount = 2;
    Regenerate(150, 2);
    Step(kSpawnFrames - 1, kDt);  // its spawn step is due at this frame's end
    manager->RestartLevel();      // destroys that level before its spawn step
    // The restart rebuilds the level at the end of the first of these frames, and the spawn step
    // comes four frames after that.
    Step(kSpawnFrames + 1, kDt);
    EXPECT_EQ(LiveBots().size(), 2u) << "only the rebuilt level's bots";
    EXPECT_EQ(generator->CurrentLevel()->bots.size(), 2u);
}

TEST_F(LevelsGeneratorBotsTest, BotsSpawnedIntoARaceAlreadyUnderWayRun) {
    manager->settings.botsCount = 2;
    manager->RestartLevel();
    Step(1, kDt);  // rebuilt at this frame's end; the bots follow kSpawnFrames frames later
    Touch();       // the race starts before they exist
    // These bots appear after the race start has been announced, so the spawn step itself has to
    // let them run.
    Step(kSpawnFrames, kDt);
    ASSERT_EQ(LiveBots().size(), 2u);
    for (AIPersonController* bot : LiveBots()) EXPECT_TRUE(bot->IsCanMove());
    // The restart leads back to the menu, so the next bots must wait again and not inherit the
    // running state of the last race.
    manager->RestartLevel();
    Step(kSpawnFrames + 1, kDt);
    ASSERT_EQ(LiveBots().size(), 2u);
    for (AIPersonController* bot : LiveBots()) EXPECT_FALSE(bot->IsCanMove()) << "bots of a level in the menu wait";
}

TEST_F(LevelsGeneratorBotsTest, TheRaceStartLetsTheBotsRun) {
    manager->settings.botsCount = 2;
    manager->RestartLevel();
    // One frame for the restart's rebuild and four more until the bots exist, so this time they
    // are there before the touch.
    Step(kSpawnFrames + 1, kDt);
    ASSERT_EQ(LiveBots().size(), 2u);
    Touch();
    for (AIPersonController* bot : LiveBots()) EXPECT_TRUE(bot->IsCanMove());
}

}  // namespace
}  // namespace Tarvex::Testing
