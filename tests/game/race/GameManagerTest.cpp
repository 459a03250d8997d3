/*
 * Drives a GameManager through menu, race, win, loss, restart and next level in the world that
 * RaceWorld sets up, and checks the resulting state, page, texts, saved level, analytics and log
 * lines. Input comes from simulated touches and keys or from direct calls on manager, and time
 * moves in steps of kDt, so delays can be checked shortly before and after they end. A level
 * stands in the scene as a root object named "Level-" and its number, which is the saved level
 * plus one except at the largest int. Rebuild tests step the world between the request and their
 * look at the level objects.
 */
#include "game/race/GameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/LavaWave.h"
#include "game/track/ChunkArea.h"
#include "game/race/RaceWorld.h"
#include "game/racers/PlayerController.h"
#include "game/racers/RaceState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "framework/ui/UIController.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;
using Progression = Engine::AnalyticsClient::Progression;
using Status = Engine::AnalyticsClient::ProgressionStatus;

class GameManagerTest : public RaceWorld {
protected:
    /// Generator, player and (optionally) lava wired; runs the first frame and the two spawn steps.
    GameObject* StartScene(int savedLevel = 0) {
        // The saved level has to be in place before the first step, because the first frame reads
        // it to build the level. It counts from zero: savedLevel 4 starts level 5.
        SetSavedLevel(savedLevel);
        MakeGenerator(BaseSettings());
        GameObject* player = MakePlayer({0, 0, -20});
        Step(3, kDt);
        return player;
    }
    // Call this before StartScene, so that the manager's settings already point to the lava when
    // the first frame runs.
    LavaWave* MakeLava() {
        auto* lava = GameObject::Create("Lava")->AddComponent<LavaWave>(LavaWave::Settings{.speed = 1});
        manager->settings.lavaWave = lava;
        return lava;
    }
    static void SetCoins(int coins) { Lumeno::DataManager::Instance()->DataContainer().SetCoins(coins); }
    /// Names of the level objects standing in the scene.
    static std::vector<std::string> LevelObjects() {
        std::vector<std::string> names;
        // rfind with position 0 can match just at the start of the name, so this is a prefix test.
        // Inactive levels are listed too, unlike in ActiveLevels.
        for (GameObject* root : Engine::SceneLoader::Active().RootObjects())
            if (root->Name().rfind("Level-", 0) == 0) names.push_back(root->Name());
        return names;
    }
};

TEST_F(GameManagerTest, AFreshInstallationWaitsInTheMenuOnLevelOne) {
    MakeGenerator(BaseSettings());
    // StartScene is not used here because it steps past the first frame, and the state before that
    // frame is part of the check.
    EXPECT_EQ(manager->CurrentGameState(), GameState::Win) << "until the first frame";
    Step(1, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    EXPECT_EQ(CountLines("Level Number: 1"), 1);
    EXPECT_EQ(currentLevelText->text, "1");
    EXPECT_EQ(nextLevelText->text, "2");
    EXPECT_NE(GameObject::Find("Level-1"), nullptr);
    EXPECT_EQ(CurrentPage(), StartPage);
    EXPECT_FALSE(manager->IsFightingAllowed());
    EXPECT_EQ(manager->LevelsGenerator(), generator);
}

TEST_F(GameManagerTest, TheFirstTouchStartsTheRaceAndASecondOneIsIgnored) {
    SetCoins(7);
    StartScene();
    Touch();
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(CurrentPage(), GameplayPage);
    EXPECT_EQ(coinText->text, "7");
    // The changed coin count is a probe: the text is filled in when a race starts, so a second
    // start would show 9.
    SetCoins(9);
    Touch();
    EXPECT_EQ(coinText->text, "7") << "the second touch did not start the race again";
    EXPECT_FALSE(manager->IsFightingAllowed());
    // The three-second wait is checked from both sides: fighting is still forbidden after 2.8 s
    // and allowed once 0.2 s more has passed.
    StepSeconds(2.8f, kDt);
    EXPECT_FALSE(manager->IsFightingAllowed());
    StepSeconds(0.2f, kDt);
    EXPECT_TRUE(manager->IsFightingAllowed()) << "3 s after the first touch";
}

TEST_F(GameManagerTest, ATouchOnAButtonOrOffTheStartPageDoesNotStartTheRace) {
    StartScene();
    // The event system, canvas and image button give the touch some UI to land on; without them it
    // would be a touch on the bare start page and start the race.
    GameObject::Create("EventSystem")->AddComponent<Engine::UIEventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::UICanvas>();
    GameObject* button = GameObject::Create("SettingsButton", canvas->GetTransform());
    auto* rect = button->AddComponent<Engine::UIRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {100, 100};
    rect->sizeDelta = {200, 200};
    button->AddComponent<Engine::UIImage>();
    button->AddComponent<Engine::UIButton>();
    Touch();  // on the button
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    // With the button out of the way, the next refusal can come only from the page being shown.
    button->SetActive(false);

    Lumeno::UIController::Instance()->SetPage(SettingsPage);
    Step(1, kDt);
    Touch();  // on the settings page's background
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    // The same touch works again on the start page, which shows that the two refusals came from
    // the button and the page and not from a scene that can't start at all.
    Lumeno::UIController::Instance()->SetPage(StartPage);
    Step(1, kDt);
    Touch();
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
}

TEST_F(GameManagerTest, KeyWCompletesTheLevelAndTheWinPageFollowsASecondLaterEvenWhileHidden) {
    StartScene();
    // Hiding sets the time scale to 0, so a delay measured in scaled time would not end and the
    // win page would not appear.
    manager->OnSocialSdkVisibilityChanged(false);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    PressKey("W");
    EXPECT_EQ(analytics, (std::vector<Progression>{{Status::Complete, "1"}}));
    EXPECT_EQ(CountLines("1"), 1);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Win);
    // The one-second delay is checked from both sides: the start page is still up after 0.85 s,
    // and the win page is there after 1.05 s.
    StepSeconds(0.85f, kDt);
    EXPECT_EQ(CurrentPage(), StartPage);
    StepSeconds(0.2f, kDt);
    EXPECT_EQ(CurrentPage(), WinPage) << "unscaled delay";
    EXPECT_EQ(SavedLevel(), 0) << "only NextLevel advances the saved level";
    manager->OnSocialSdkVisibilityChanged(true);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(GameManagerTest, ThePlayersDeathLosesTheLevelAtOnce) {
    SetSavedLevel(6);
    GameObject* player = StartScene(6);
    Touch();
    // The death goes through the character and not through LoseLevel, so the link from the player
    // to the manager is tested as well.
    Person(*player).Death();
    EXPECT_EQ(analytics, (std::vector<Progression>{{Status::Fail, "7"}}));
    // No time is stepped after the death: unlike the win page, the lose page has no delay.
    EXPECT_EQ(CurrentPage(), LosePage);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Lose);
    EXPECT_FALSE(manager->IsFightingAllowed());
}

TEST_F(GameManagerTest, FightingIsAllowedThreeSecondsAfterTheStartEvenWhenTheRaceEndedSooner) {
    GameObject* player = StartScene();
    Touch();
    StepSeconds(1, kDt);
    Person(*player).Death();
    EXPECT_FALSE(manager->IsFightingAllowed());
    // This makes 3.1 s since the touch. The death after 1 s did not cancel the wait, so fighting
    // becomes allowed while the state is already Lose.
    StepSeconds(2.1f, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Lose);
    EXPECT_TRUE(manager->IsFightingAllowed());
}

TEST_F(GameManagerTest, RestartAfterALossRebuildsTheSameTrack) {
    GameObject* player = StartScene();
    const std::vector<std::string> names = ChunkNames();
    const std::vector<float> zs = ChunkZs();
    // The rebuilt level has the same name, so a reference is kept: it turns false when its object
    // is destroyed and so tells the old Level-1 from the new one.
    Engine::Ref<GameObject> oldLevel = GameObject::Find("Level-1");
    Touch();
    Person(*player).Death();
    PressKey("R");
    EXPECT_FALSE(oldLevel);
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    EXPECT_EQ(CurrentPage(), StartPage);
    EXPECT_FALSE(manager->IsFightingAllowed());
    EXPECT_NE(GameObject::Find("Level-1"), nullptr);
    // The level number did not change, so the same chunks must come back at the same positions.
    EXPECT_EQ(ChunkNames(), names);
    EXPECT_EQ(ChunkZs(), zs);
}

TEST_F(GameManagerTest, NextLevelAfterTheBonusLevelSavesTheLevelAndSwitchesTheLavaBackOn) {
    LavaWave* lava = MakeLava();
    StartScene(4);
    EXPECT_FALSE(lava->GetGameObject().ActiveSelf()) << "level 5 has no lava";
    PressKey("W");
    StepSeconds(1.1f, kDt);
    manager->NextLevel();
    // With 4 saved, the log shows level 5 before the advance and level 6 after it, 5 is stored,
    // and the texts show 6 and 7.
    EXPECT_EQ(CountLines("Level Number DO: 5"), 1);
    EXPECT_EQ(CountLines("Level Number POSLE: 6"), 1);
    EXPECT_EQ(SavedLevel(), 5);
    EXPECT_EQ(currentLevelText->text, "6");
    EXPECT_EQ(nextLevelText->text, "7");
    EXPECT_EQ(CurrentPage(), StartPage);
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    // Texts, page and state have already changed inside NextLevel; the lava and the level objects
    // are checked after a frame.
    Step(1, kDt);
    EXPECT_TRUE(lava->GetGameObject().ActiveSelf());
    EXPECT_NE(GameObject::Find("Level-6"), nullptr);
    EXPECT_EQ(GameObject::Find("Level-5"), nullptr);
}

namespace {
/// Per render: each active level object with the number of its chunks that are active.
using DrawnLevels = std::vector<std::pair<std::string, int>>;
// Globals, because the render handler stays registered after the test that added it and so must
// not refer to a fixture.
std::vector<DrawnLevels> g_renders;
// Keeps the handler from recording while other tests, or other parts of this one, are rendering.
bool g_recordRenders = false;

DrawnLevels ActiveLevels() {
    DrawnLevels levels;
    for (GameObject* root : Engine::SceneLoader::Active().RootObjects()) {
        // An inactive level may stand in the scene during a rebuild without being drawn, so just
        // active roots are counted.
        if (root->Name().rfind("Level-", 0) != 0 || !root->ActiveInHierarchy()) continue;
        int chunks = 0;
        for (const ChunkArea* chunk : root->GetComponentsInChildren<ChunkArea>()) chunks += chunk != nullptr;
        levels.emplace_back(root->Name(), chunks);
    }
    return levels;
}
}  // namespace

TEST_F(GameManagerTest, EveryFrameOfARebuildDrawsOneWholeTrack) {
    // The static initialiser runs once per process, so repeating the test doesn't add a second
    // handler that would record each frame twice.
    static const bool hooked = [] {
        Engine::Runtime::AddPhaseHandler(Engine::Phase::Render, [] {
            if (g_recordRenders) g_renders.push_back(ActiveLevels());
        });
        return true;
    }();
    ASSERT_TRUE(hooked);
    StartScene();
    struct Case {
        const char* name;
        std::function<void()> request;
        const char* before;
        const char* after;
    };
    // The order matters: the restart case begins on Level-2, which the next-level case leaves
    // behind.
    const std::vector<Case> cases{
        {"next", [this] { manager->NextLevel(); }, "Level-1", "Level-2"},
        {"restart", [this] { manager->RestartLevel(); }, "Level-2", "Level-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int oldChunks = static_cast<int>(ChunkNames().size());
        ASSERT_GT(oldChunks, 5);
        g_renders.clear();
        g_recordRenders = true;
        c.request();
        Step(6, kDt);
        g_recordRenders = false;
        const int newChunks = static_cast<int>(ChunkNames().size());
        // One record per step. With fewer, some frame of the rebuild would have gone unchecked.
        ASSERT_EQ(g_renders.size(), 6u);
        for (std::size_t frame = 0; frame < g_renders.size(); ++frame) {
            ASSERT_EQ(g_renders[frame].size(), 1u) << "render " << frame << " draws one level";
            const int drawn = g_renders[frame][0].second;
            // A count that matches neither track would mean that a half-built or half-removed
            // level was drawn.
            EXPECT_TRUE(drawn == oldChunks || drawn == newChunks)
                << "render " << frame << " draws " << drawn << " chunks";
        }
        // The first render after the request still shows the old level in full, so the swap comes
        // later than the request. For the restart both names are the same, and the counts are
        // compared as well.
        EXPECT_EQ(g_renders.front()[0], std::make_pair(std::string(c.before), oldChunks));
        EXPECT_EQ(g_renders.back()[0], std::make_pair(std::string(c.after), newChunks));
    }
}

TEST_F(GameManagerTest, RebuildRequestsInOneFrameLeaveOneLevelAndTheLastOneWins) {
    struct Case {
        const char* name;
        std::function<void()> requests;
        const char* level;
    };
    // The cases build on each other from level 1: next then restart gives 2, restart then next
    // gives 3, and two restarts stay on 3.
    const std::vector<Case> cases{
        {"next, then restart",
         [this] {
             manager->NextLevel();
             manager->RestartLevel();
         },
         "Level-2"},
        {"restart, then next",
         [this] {
             manager->RestartLevel();
             manager->NextLevel();
         },
         "Level-3"},
        {"restart twice",
         [this] {
             manager->RestartLevel();
             manager->RestartLevel();
         },
         "Level-3"},
    };
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both requests are made before a step is run, so they fall into the same frame.
        c.requests();
        Step(3, kDt);
        EXPECT_EQ(LevelObjects(), (std::vector<std::string>{c.level}));
        EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    }
    manager->RestartLevel();
    // The level is destroyed while a restart is still pending; the rebuild must cope with that and
    // still end with a single level.
    generator->DestroyLevel();
    Step(3, kDt);
    EXPECT_EQ(LevelObjects(), (std::vector<std::string>{"Level-3"})) << "the one level left was replaced";
}

TEST_F(GameManagerTest, WhicheverRaceEndComesLastDecidesTheStateAndThePage) {
    struct Case {
        const char* name;
        std::function<void()> then;
        GameState state;
        PageType page;
    };
    const std::vector<Case> cases{
        {"killed during the win dance", [this] { manager->LoseLevel(); }, GameState::Lose, LosePage},
        {"restarted before the win page", [this] { manager->RestartLevel(); }, GameState::InMenu, StartPage},
    };
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touch();
        manager->LevelComplete();
        // Half a second falls inside the one-second delay of the win page, so the page is still
        // pending when the case's action runs.
        StepSeconds(0.5f, kDt);
        c.then();
        // This ends 1.5 s after the win, so a win page that had not been cancelled would have
        // replaced the expected page by now.
        StepSeconds(1.f, kDt);
        EXPECT_EQ(manager->CurrentGameState(), c.state);
        EXPECT_EQ(CurrentPage(), c.page);
        // Puts the scene back in the menu, since the next case begins with a touch that has to
        // start a race.
        manager->RestartLevel();
        Step(3, kDt);
    }
    // A win after a loss: the win page follows as usual.
    Touch();
    manager->LoseLevel();
    manager->LevelComplete();
    StepSeconds(1.1f, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Win);
    EXPECT_EQ(CurrentPage(), WinPage);
}

TEST_F(GameManagerTest, TheLargestSavedLevelStaysTheLargest) {
    // This is the largest 32-bit int, so adding one to get the level number would overflow. The
    // current and next numbers both stay at this value, and NextLevel leaves the saved level as it
    // is.
    StartScene(2147483647);
    EXPECT_EQ(CountLines("Level Number: 2147483647"), 1);
    EXPECT_EQ(currentLevelText->text, "2147483647");
    EXPECT_EQ(nextLevelText->text, "2147483647");
    manager->NextLevel();
    EXPECT_EQ(SavedLevel(), 2147483647);
    EXPECT_EQ(CountLines("Level Number POSLE: 2147483647"), 1);
    Step(3, kDt);
    EXPECT_EQ(LevelObjects(), (std::vector<std::string>{"Level-2147483647"}));
}

TEST_F(GameManagerTest, TheProgressFillFollowsThePlayerOnlyDuringTheRace) {
    GameObject* player = StartScene();
    // An arbitrary value that the menu frames must leave alone; a fill written from the player's
    // position would replace it.
    slider->SetFillAmount(0.5f);
    Step(5, kDt);
    EXPECT_EQ(slider->FillAmount(), 0.5f) << "not written in the menu";
    Touch();
    const float finishZ = generator->FinishPosition().z;
    // A long track keeps the distance run in one step small against the whole, which the 0.01
    // tolerance below depends on.
    ASSERT_GT(finishZ, 150.f);
    player->GetTransform().SetPosition({0, 0, finishZ * 0.25f});
    Step(1, kDt);
    // Compared with the player's position after the step, because the player may have moved on
    // from the quarter mark during it.
    EXPECT_NEAR(slider->FillAmount(), player->GetTransform().Position().z / finishZ, 1e-5f);
    EXPECT_NEAR(slider->FillAmount(), 0.25f, 0.01f);
    player->GetTransform().SetPosition({0, 0, finishZ});
    Step(1, kDt);
    EXPECT_EQ(slider->FillAmount(), 1.f) << "level with the finish chunk's position";
    Person(*player).Death();
    const float last = slider->FillAmount();
    PressKey("R");
    Step(5, kDt);
    EXPECT_EQ(slider->FillAmount(), last) << "a rebuild keeps the last race's value";
}

TEST_F(GameManagerTest, EndOfFrameCallbacksRunOnceAfterTheFrameAndNestedOnesAFrameLater) {
    StartScene();
    std::vector<int> frames;
    // The callback queues another one while it is running. The nested one must wait for the next
    // frame and not join the round in progress.
    manager->ExecuteOnNextFrame([&] {
        frames.push_back(Engine::Time::FrameCount());
        manager->ExecuteOnNextFrame([&] { frames.push_back(Engine::Time::FrameCount()); });
    });
    // A null callback is accepted and must not keep the others from running.
    manager->ExecuteOnNextFrame(nullptr);
    EXPECT_TRUE(frames.empty());
    Step(1, kDt);
    ASSERT_EQ(frames.size(), 1u);
    Step(3, kDt);
    ASSERT_EQ(frames.size(), 2u);
    // Three more steps were run, yet there are just two entries with consecutive frame numbers:
    // the nested callback ran one frame later, and neither ran twice.
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(GameManagerTest, TheSdksStartOnceAndASecondManagerLeavesThemAlone) {
    EXPECT_TRUE(Engine::SocialSdk::IsInitialized());
    EXPECT_EQ(Engine::SocialSdk::ActivationCount(), 1) << "activated from the completion callback";
    EXPECT_TRUE(Engine::AnalyticsClient::IsInitialized());
    // The second manager is added before the first frame. The reference turns false once its
    // object is destroyed, which the test expects after StartScene.
    Engine::Ref<GameObject> second = GameObject::Create("GameManager2");
    second->AddComponent<GameManager>();
    StartScene();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(Engine::SocialSdk::ActivationCount(), 1);
    EXPECT_EQ(CountLines("Level Number: 1"), 1) << "only the first manager built a level";
}

// What runners ask every frame must follow the manager that lives now, not one found before.
TEST_F(GameManagerTest, TheRaceStateIsTheLiveManagersThroughAReplacement) {
    StartScene();
    manager->SetCurrentGameState(GameState::Gameplay);
    EXPECT_TRUE(RaceState::Is(GameState::Gameplay));
    // Destroyed without a step in between, so Instance has to be cleared by the destruction itself
    // and not by a later frame.
    GameObject::DestroyImmediate(&manager->GetGameObject());
    EXPECT_EQ(GameManager::Instance(), nullptr);
    for (GameState state : {GameState::Gameplay, GameState::Win, GameState::InMenu})
        EXPECT_FALSE(RaceState::Is(state)) << "no manager, no state";
    auto* next = GameObject::Create("GameManager2")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), next);
    // A state the first manager was not given here, so an answer remembered from that manager
    // would be noticed.
    next->SetCurrentGameState(GameState::Paused);
    EXPECT_TRUE(RaceState::Is(GameState::Paused));
    EXPECT_FALSE(RaceState::Is(GameState::Gameplay));
}

TEST_F(GameManagerTest, ADestroyedManagerNoLongerHearsTheTouch) {
    StartScene();
    GameObject::DestroyImmediate(&manager->GetGameObject());
    // No manager is alive when this touch arrives; the empty exception log is the evidence that no
    // leftover handler failed on it.
    Touch();
    EXPECT_TRUE(LinesOf(Engine::LogType::Exception).empty());
}

}  // namespace
}  // namespace Tarvex::Testing
