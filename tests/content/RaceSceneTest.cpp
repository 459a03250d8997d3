#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ContentRegistry.h"
#include "framework/ui/UIController.h"
#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIButton.h"
#include "support/TestWorld.h"

namespace {

using Tarvex::GameManager;
using Tarvex::GameState;

// The whole game from start-up: services, the game scene, a built level, and the race run by the
// pointer and the result pages' buttons.
class RaceSceneTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        dataDir = std::filesystem::temp_directory_path() /
                  ("tarvex-race-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        Engine::Prefs::Open(dataDir);
        Tarvex::Content::RegisterAll();
        Engine::SceneLoader::Load("InitScene");
        for (int i = 0; i < 60 && !(GameManager::Instance() && Bots() == 5); ++i) Step();
    }
    void TearDown() override {
        TestWorld::TearDown();
        Engine::Prefs::Close();
        std::filesystem::remove_all(dataDir);
    }

    static std::size_t Bots() {
        const Tarvex::Level* level = GameManager::Instance()->LevelsGenerator()->CurrentLevel();
        return level ? level->bots.size() : 0;
    }
    static void Tap(Engine::Vector2 pixels) {
        Engine::Input::Enqueue(Engine::InputEvent::Down(pixels));
        Engine::Input::Enqueue(Engine::InputEvent::Up());
    }
    static Engine::UIButton& ButtonNamed(const char* name) {
        return *Engine::GameObject::Find(name)->GetComponent<Engine::UIButton>();
    }

    std::filesystem::path dataDir;
};

TEST_F(RaceSceneTest, TheFirstLevelIsBuiltWithItsBotsAndTheFirstTouchStartsTheRace) {
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    ASSERT_EQ(Bots(), 5u);
    const Engine::GameObject* level = Engine::GameObject::Find("Level-1");
    ASSERT_NE(level, nullptr);
    EXPECT_GE(level->GetTransform().ChildCount(), 8u) << "start, lead-in, random chunks, finish and three behind it";

    Engine::Transform& player = manager->Player()->GetTransform();
    const float startZ = player.Position().z;
    Tap({540, 600});
    StepSeconds(2);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(Lumeno::UIController::Instance()->GetCurrentPageType(), GameplayPage);
    EXPECT_GT(player.Position().z, startZ + 10) << "the player's runner runs by itself";
    for (const auto& bot : manager->LevelsGenerator()->CurrentLevel()->bots)
        EXPECT_GT(bot->GetTransform().Position().z, startZ) << "the bots run too";
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty()) << LinesOf(Engine::LogType::Error).front();
}

TEST_F(RaceSceneTest, TheResultPagesButtonsLeadToTheNextLevelOrTheSameOneAgain) {
    GameManager* manager = GameManager::Instance();
    manager->LevelComplete();
    StepSeconds(1.5f);
    EXPECT_EQ(Lumeno::UIController::Instance()->GetCurrentPageType(), WinPage);
    ButtonNamed("NextButton").OnClick({});
    Step(3);
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    EXPECT_NE(Engine::GameObject::Find("Level-2"), nullptr);
    EXPECT_EQ(Tarvex::LevelsGenerator::CurrentLevelNumber(), 2) << "the next level is saved";

    manager->LoseLevel();
    ButtonNamed("RetryButton").OnClick({});
    Step(3);
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    EXPECT_NE(Engine::GameObject::Find("Level-2"), nullptr) << "the same level again";
}

}  // namespace
