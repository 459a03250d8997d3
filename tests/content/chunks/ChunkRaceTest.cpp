/*
 * Plays races in the whole game world and checks what comes of passing the finish arch and of
 * running over the first coins. Each test begins with a race already under way, steps simulated
 * time, then reads the outcome from the game's singletons and the saved data.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/race/UIManager.h"
#include "game/racers/PlayerController.h"
#include "game/track/ChunkArea.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UIText.h"
#include "support/content/GameWorld.h"

namespace Tarvex::Content::Testing {
namespace {

// The chunks' elements in the real game: start-up, the game scene and its first level, and a race
// started by a touch.
class ChunkRaceTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(WaitForBots(60));
        Tap({540, 600});
        Step();
        ASSERT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Gameplay);
    }

    static Engine::Transform& Player() { return GameManager::Instance()->Player()->GetTransform(); }
    static int SavedCoins() { return Lumeno::DataManager::Instance()->DataContainer().Coins(); }
};

TEST_F(ChunkRaceTest, ThePlayersRunnerPassingTheFinishArchWinsTheRace) {
    const ChunkArea* finish = CurrentLevel()->finishChunk.Get();
    ASSERT_NE(finish, nullptr);
    // Put down a few metres before the arch, running.
    const Engine::Transform* line = finish->GetTransform().Find("FinishLine");
    ASSERT_NE(line, nullptr);
    // The runner is set 4 units short of the arch with its speed cleared, so it must cover them by
    // its own running: being past the line after 0.8 s takes an average above 5 units a second.
    Player().SetPosition(line->Position() + Engine::Vector3(0, 0.05f, -4));
    Player().GetGameObject().GetComponent<Engine::Rigidbody>()->SetVelocity(Engine::Vector3(0));
    StepSeconds(0.8f);
    EXPECT_GT(Player().Position().z, line->Position().z) << "past the arch";
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Gameplay) << "the win comes a second later";
    // The crossing happened within the first 0.8 s, so by now at least 1.2 s have passed since it,
    // enough for the delayed win.
    StepSeconds(1.2f);
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Win);
}

TEST_F(ChunkRaceTest, CoinsAheadOfTheStartAreCollectedSavedAndShown) {
    const int before = SavedCoins();
    StepSeconds(1.5f);
    const int collected = SavedCoins() - before;
    EXPECT_GE(collected, 1) << "the runner runs straight through the start chunk's line of coins";
    // The counter shows the saved total, which can include coins from before this race, so
    // `collected` would be the wrong number to compare.
    EXPECT_EQ(UIManager::Instance()->settings.coinCounterText->text, std::to_string(SavedCoins()));
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty()) << LinesOf(Engine::LogType::Error).front();
}

}  // namespace
}  // namespace Tarvex::Content::Testing
