#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ContentRegistry.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/race/UIManager.h"
#include "game/racers/PlayerController.h"
#include "game/track/ChunkArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIText.h"
#include "support/TestWorld.h"

namespace Tarvex::Content::Testing {
namespace {

// The chunks' elements in the real game: start-up, the game scene and its first level, and a race
// started by a touch.
class ChunkRaceTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        _dataDir = std::filesystem::temp_directory_path() /
                   ("tarvex-chunk-race-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dataDir);
        Engine::Prefs::Open(_dataDir);
        RegisterAll();
        Engine::SceneLoader::Load("InitScene");
        for (int i = 0; i < 60 && !Level(); ++i) Step();
        ASSERT_NE(Level(), nullptr);
        Engine::Input::Enqueue(Engine::InputEvent::Down({540, 600}));
        Engine::Input::Enqueue(Engine::InputEvent::Up());
        Step(2);
        ASSERT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Gameplay);
    }
    void TearDown() override {
        TestWorld::TearDown();
        Engine::Prefs::Close();
        std::filesystem::remove_all(_dataDir);
    }

    static const Tarvex::Level* Level() {
        const GameManager* m = GameManager::Instance();
        const Tarvex::Level* level = m ? m->LevelsGenerator()->CurrentLevel() : nullptr;
        return level && !level->bots.empty() ? level : nullptr;
    }
    static Engine::Transform& Player() { return GameManager::Instance()->Player()->GetTransform(); }
    static int SavedCoins() { return Lumeno::DataManager::Instance()->DataContainer().Coins(); }

private:
    std::filesystem::path _dataDir;
};

TEST_F(ChunkRaceTest, ThePlayersRunnerPassingTheFinishArchWinsTheRace) {
    const ChunkArea* finish = Level()->finishChunk.Get();
    ASSERT_NE(finish, nullptr);
    // Put down a few metres before the arch, running.
    const Engine::Transform* line = finish->GetTransform().Find("FinishLine");
    ASSERT_NE(line, nullptr);
    Player().SetPosition(line->Position() + Engine::Vector3(0, 0.05f, -4));
    Player().GetGameObject().GetComponent<Engine::Rigidbody>()->SetVelocity(Engine::Vector3(0));
    StepSeconds(0.8f);
    EXPECT_GT(Player().Position().z, line->Position().z) << "past the arch";
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Gameplay) << "the win comes a second later";
    StepSeconds(1.2f);
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Win);
}

TEST_F(ChunkRaceTest, CoinsAheadOfTheStartAreCollectedSavedAndShown) {
    const int before = SavedCoins();
    StepSeconds(1.5f);
    const int collected = SavedCoins() - before;
    EXPECT_GE(collected, 1) << "the runner runs straight through the start chunk's line of coins";
    EXPECT_EQ(UIManager::Instance()->settings.coinCounterText->text, std::to_string(SavedCoins()));
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty()) << LinesOf(Engine::LogType::Error).front();
}

}  // namespace
}  // namespace Tarvex::Content::Testing
