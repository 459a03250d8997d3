#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/AIPersonController.h"
#include "game/track/ChunkArea.h"
#include "game/track/PointsArea.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/prefs/Prefs.h"
#include "support/TestWorld.h"

namespace Tarvex::Content::Testing {
namespace {

// The navigation of the real game's levels: the generator, its surface and its bots.
class LevelNavigationTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        _dataDir = std::filesystem::temp_directory_path() /
                   ("tarvex-level-nav-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dataDir);
        Engine::Prefs::Open(_dataDir);
        RegisterAll();
        Engine::SceneLoader::Load("InitScene");
        ASSERT_TRUE(WaitForBots());
    }
    void TearDown() override {
        TestWorld::TearDown();
        Engine::Prefs::Close();
        std::filesystem::remove_all(_dataDir);
    }

    static LevelsGenerator& Generator() { return *GameManager::Instance()->LevelsGenerator(); }
    static Engine::NavigationSurface& Surface() { return *Generator().settings.navigationSurface; }
    static const Tarvex::Level* Level() {
        const GameManager* m = GameManager::Instance();
        const Tarvex::Level* level = m && m->LevelsGenerator() ? m->LevelsGenerator()->CurrentLevel() : nullptr;
        return level && !level->bots.empty() ? level : nullptr;
    }
    /// Steps until the current level has its bots (at most two seconds).
    bool WaitForBots() {
        for (int i = 0; i < 120 && !Level(); ++i) Step();
        return Level() != nullptr;
    }
    /// Builds saved level `index` as the game does on a restart.
    bool Rebuild(int index) {
        Lumeno::DataManager::Instance()->DataContainer().SetLevel(index);
        GameManager::Instance()->RestartLevel();
        Step();
        return WaitForBots();
    }
    /// Whether a bot could walk from the player's spawn point to every finish destination.
    static ::testing::AssertionResult StartJoinsFinish() {
        const Tarvex::Level* level = Level();
        const Engine::Vector3 start = level->startChunk->GetComponent<PointsArea>()->PlayerSpawnPoint()->Position();
        for (const auto& target : level->finishChunk->GetComponent<PointsArea>()->AISpawnPoints())
            if (!Surface().HasPath(start, target->Position()))
                return ::testing::AssertionFailure() << "no way to the finish point at z " << target->Position().z;
        return ::testing::AssertionSuccess();
    }

private:
    std::filesystem::path _dataDir;
};

// Levels 1 to 50, ten to a case so that the cases run side by side.
class EveryLevelTest : public LevelNavigationTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelTest, HasAWayFromTheStartToTheFinish) {
    const int first = GetParam();
    for (int number = first; number < first + 10; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        ASSERT_TRUE(Rebuild(number - 1));
        EXPECT_TRUE(StartJoinsFinish());
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelTest, ::testing::Values(1, 11, 21, 31, 41));

TEST_F(LevelNavigationTest, ALongTrackIsMeshedToItsFinish) {
    for (float length : {600.f, 1200.f}) {
        SCOPED_TRACE(length);
        Generator().DestroyLevel();
        Step();
        Generator().GenerateLevel(length, 5);
        ASSERT_TRUE(WaitForBots());
        ASSERT_GT(Level()->finishChunk->GetTransform().Position().z, length);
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
        int frames = 2;
        while (!Level() && frames < 120) {
            Step();
            ++frames;
        }
        ASSERT_NE(Level(), nullptr);
        EXPECT_TRUE(Surface().HasData()) << "bots come only on a finished surface";
        EXPECT_FALSE(Surface().IsBuilding());
        for (const auto& bot : Level()->bots) EXPECT_TRUE(bot->GetComponent<Engine::NavigationAgent>()->IsOnNavMesh());
        spawnFrames.push_back(frames);
    }
    EXPECT_EQ(spawnFrames[0], spawnFrames[1]) << "however long the build took, so that races replay alike";
    EXPECT_LE(spawnFrames[0], 6) << "ready within 100 ms at 60 Hz";
}

TEST_F(LevelNavigationTest, ARaceStartedBeforeTheBotsCameLetsThemRunAsTheySpawn) {
    GameManager::Instance()->RestartLevel();
    Step(2);
    ASSERT_EQ(Level(), nullptr);
    Engine::Input::Enqueue(Engine::InputEvent::Down({540, 600}));
    Engine::Input::Enqueue(Engine::InputEvent::Up());
    Step();
    ASSERT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Gameplay);
    ASSERT_TRUE(WaitForBots());
    for (const auto& bot : Level()->bots) EXPECT_TRUE(bot->IsCanMove());
}

TEST_F(LevelNavigationTest, ARebuildAskedForDuringABuildSpawnsBotsOnceOnTheNewestLevel) {
    GameManager::Instance()->RestartLevel();
    Step(2);
    ASSERT_TRUE(Surface().IsBuilding());
    GameManager::Instance()->RestartLevel();
    ASSERT_TRUE(WaitForBots());
    const Tarvex::Level* level = Level();
    Step(30);
    EXPECT_EQ(Level(), level);
    EXPECT_TRUE(StartJoinsFinish());
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tarvex::Content::Testing
