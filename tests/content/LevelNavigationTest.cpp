/*
 * Runs the game's level generator and checks that the navigation surface joins start and finish
 * and that bots appear on it properly. Levels are rebuilt through the saved level number and
 * RestartLevel, or generated directly with a given length. The surface is built while frames go
 * on, so tests step the world and wait for the bots before asking for paths. CurrentLevel is null
 * in that interval, and several tests use this to act in the middle of a rebuild.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/AIPersonController.h"
#include "game/track/ChunkArea.h"
#include "game/track/PointsArea.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"
#include "support/content/GameWorld.h"

namespace Tarvex::Content::Testing {
namespace {

// The navigation of the real game's levels: the generator, its surface and its bots.
class LevelNavigationTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so each test starts with bots
        // present.
        ASSERT_TRUE(WaitForBots());
    }

    static LevelsGenerator& Generator() { return *GameManager::Instance()->LevelsGenerator(); }
    static Engine::NavigationSurface& Surface() { return *Generator().settings.navigationSurface; }
    /// Builds saved level `index` as the game does on a restart.
    bool Rebuild(int index) {
        // The number must be stored before the restart, which takes no level argument of its own.
        Lumeno::DataManager::Instance()->DataContainer().SetLevel(index);
        GameManager::Instance()->RestartLevel();
        Step();
        return WaitForBots();
    }
    /// Whether a bot could walk from the player's spawn point to every finish destination.
    static ::testing::AssertionResult StartJoinsFinish() {
        const Tarvex::Level* level = CurrentLevel();
        const Engine::Vector3 start = level->startChunk->GetComponent<PointsArea>()->PlayerSpawnPoint()->Position();
        // Stops at the first unreachable point and reports its z to tell which one it was.
        for (const auto& target : level->finishChunk->GetComponent<PointsArea>()->AISpawnPoints())
            if (!Surface().HasPath(start, target->Position()))
                return ::testing::AssertionFailure() << "no way to the finish point at z " << target->Position().z;
        return ::testing::AssertionSuccess();
    }
};

// Levels 1 to 50, ten to a case so that the cases run side by side.
class EveryLevelTest : public LevelNavigationTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelTest, HasAWayFromTheStartToTheFinish) {
    const int first = GetParam();
    // Parameter 11 covers levels 11 to 20, which are the saved indices 10 to 19.
    for (int number = first; number < first + 10; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        ASSERT_TRUE(Rebuild(number - 1));
        EXPECT_TRUE(StartJoinsFinish());
    }
}
// The step between these values must match the ten levels per case, or levels would be skipped or
// run twice.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelTest, ::testing::Values(1, 11, 21, 31, 41));

TEST_F(LevelNavigationTest, ALongTrackIsMeshedToItsFinish) {
    for (float length : {600.f, 1200.f}) {
        SCOPED_TRACE(length);
        // The level from SetUp is removed and a frame passes before the new one is generated, so
        // WaitForBots below concerns the new track.
        Generator().DestroyLevel();
        Step();
        Generator().GenerateLevel(length, 5);
        ASSERT_TRUE(WaitForBots());
        // Makes sure the track really has the requested length, as a short one would prove nothing
        // about long meshes.
        ASSERT_GT(CurrentLevel()->finishChunk->GetTransform().Position().z, length);
        EXPECT_TRUE(StartJoinsFinish());
    }
}

TEST_F(LevelNavigationTest, TheRebuildBuildsTheSurfaceAwayFromTheFrameAndBotsComeOnItAtAFixedFrame) {
    std::vector<int> spawnFrames;
    for (int round = 0; round < 2; ++round) {
        GameManager::Instance()->RestartLevel();
        Step(2);
        // The chunks stand and the build has started, but no frame waited for it to end.
        EXPECT_TRUE(Surface().IsBuilding());
        EXPECT_FALSE(Surface().HasData());
        // Starts at 2 for the frames already stepped above. The limit of 120 turns a level that
        // never comes into a failed assertion instead of an endless loop.
        int frames = 2;
        while (!CurrentLevel() && frames < 120) {
            Step();
            ++frames;
        }
        ASSERT_NE(CurrentLevel(), nullptr);
        EXPECT_TRUE(Surface().HasData()) << "bots come only on a finished surface";
        EXPECT_FALSE(Surface().IsBuilding());
        for (const auto& bot : CurrentLevel()->bots)
            EXPECT_TRUE(bot->GetComponent<Engine::NavigationAgent>()->IsOnNavMesh());
        // Counted from the restart, so the two rounds can be compared directly.
        spawnFrames.push_back(frames);
    }
    EXPECT_EQ(spawnFrames[0], spawnFrames[1]) << "however long the build took, so that races replay alike";
    EXPECT_LE(spawnFrames[0], 6) << "ready within 100 ms at 60 Hz";
}

TEST_F(LevelNavigationTest, ARaceStartedBeforeTheBotsCameLetsThemRunAsTheySpawn) {
    GameManager::Instance()->RestartLevel();
    Step(2);
    // Proves that the tap comes before the bots; otherwise the test would pass without trying the
    // late spawn.
    ASSERT_EQ(CurrentLevel(), nullptr);
    Tap({540, 600});
    ASSERT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Gameplay);
    ASSERT_TRUE(WaitForBots());
    for (const auto& bot : CurrentLevel()->bots) EXPECT_TRUE(bot->IsCanMove());
}

TEST_F(LevelNavigationTest, ARebuildAskedForDuringABuildSpawnsBotsOnceOnTheNewestLevel) {
    GameManager::Instance()->RestartLevel();
    Step(2);
    ASSERT_TRUE(Surface().IsBuilding());
    // Asked for while the first build is still running, so two requests overlap.
    GameManager::Instance()->RestartLevel();
    ASSERT_TRUE(WaitForBots());
    const Tarvex::Level* level = CurrentLevel();
    // Thirty more frames give a leftover of the first request time to show up; a second spawn that
    // replaced the level would change the pointer compared below.
    Step(30);
    EXPECT_EQ(CurrentLevel(), level);
    EXPECT_TRUE(StartJoinsFinish());
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tarvex::Content::Testing
