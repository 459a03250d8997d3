/*
 * Plays the built game through its own scenes and checks three stretches of it: the menu into a
 * running race, a knock-down in mid-race, and the result pages. SetUp brings the world up and
 * waits for the bots, so a test body begins with a level in place. The tests reach the game
 * through the GameManager instance and through objects looked up by name, and they advance it with
 * the fixture's stepping and input helpers.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/UIController.h"
#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIButton.h"
#include "support/content/GameWorld.h"

namespace {

using Tarvex::GameManager;
using Tarvex::GameState;

// The whole game from start-up, with the race run by the pointer and the result pages' buttons.
class RaceSceneTest : public Tarvex::Content::Testing::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        WaitForBots(60);
    }

    // A missing level counts as zero bots, but the manager and its generator are dereferenced
    // directly, so both must exist before this is called.
    static std::size_t Bots() {
        const Tarvex::Level* level = GameManager::Instance()->LevelsGenerator()->CurrentLevel();
        return level ? level->bots.size() : 0;
    }
    // The named object must be findable at the moment of the call and must carry a UIButton, since
    // both results are dereferenced directly.
    static Engine::UIButton& ButtonNamed(const char* name) {
        return *Engine::GameObject::Find(name)->GetComponent<Engine::UIButton>();
    }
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
    // Copied before the tap, because the transform is a live reference; the same start line then
    // serves the player and the bots.
    const float startZ = player.Position().z;
    Tap({540, 600});
    StepSeconds(2);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(Lumeno::UIController::Instance()->GetCurrentPageType(), GameplayPage);
    EXPECT_GT(player.Position().z, startZ + 10) << "the player's runner runs by itself";
    for (const auto& bot : manager->LevelsGenerator()->CurrentLevel()->bots)
        EXPECT_GT(bot->GetTransform().Position().z, startZ) << "the bots run too";
    // The streamed front() runs only when the check fails, which means the list has at least one
    // line to show.
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty()) << LinesOf(Engine::LogType::Error).front();
}

TEST_F(RaceSceneTest, AKnockedDownPlayerStaysWhereItFellAndTheCameraStaysWithIt) {
    GameManager* manager = GameManager::Instance();
    const Tarvex::PlayerController* playerController = manager->Player();
    Tarvex::PersonController& player = *playerController->GetComponent<Tarvex::PersonController>();
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The press has no release until the last line of the test, so the run, the fall and the
    // getting up all happen with the pointer held.
    Frame({Engine::InputEvent::Down({540, 600})});
    StepSeconds(2);
    ASSERT_EQ(manager->CurrentGameState(), GameState::Gameplay);
    const float fellAt = player.GetTransform().Position().z;
    const float cameraAt = camera->GetTransform().Position().z;
    ASSERT_GT(fellAt, 10.f) << "the runner ran before it fell";
    player.FallDown();
    // Down, then up again after the knock-down: neither the runner nor the camera goes back.
    for (int frame = 0; frame < 150; ++frame) {
        // Stepping one frame at a time catches a jump back that lasts a single frame. With a fall
        // at z 14, any frame at 13.5 or below fails.
        Step(1);
        ASSERT_GT(player.GetTransform().Position().z, fellAt - 0.5f) << "frame " << frame;
        ASSERT_GT(camera->GetTransform().Position().z, cameraAt - 0.5f) << "frame " << frame;
    }
    EXPECT_FALSE(player.IsFallen()) << "it got up where it fell";
    Frame({Engine::InputEvent::Up()});
}

TEST_F(RaceSceneTest, TheResultPagesButtonsLeadToTheNextLevelOrTheSameOneAgain) {
    GameManager* manager = GameManager::Instance();
    // The win is declared directly, so the pages are tested without running a race.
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
