/*
 * Lets the autopilot play the real game and checks its steering, its button presses, the text of
 * the race trace and whether a race repeats exactly. SetUp puts the recorder, the trace writer and
 * the autopilot on one persistent host, loads the first scene and steps until the menu is reached.
 * Pointer listeners then count touches and measure drags, while the trace collects in a string
 * stream. RaceFor condenses a race into one string, which the last test compares across a process
 * boundary and across a full reset.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "framework/input/InputController.h"
#include "framework/ui/UIController.h"
#include "game/autopilot/Autopilot.h"
#include "game/race/GameManager.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/PlayerController.h"
#include "game/trace/RaceRecorder.h"
#include "game/trace/RaceTrace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIButton.h"
#include "support/TestWorld.h"

namespace {

using Tarvex::GameManager;
using Tarvex::GameState;

// The whole game with the stand-in at the pointer, as `--autoplay --trace-race` runs it.
class AutopilotRaceTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Preferences kept in memory leave nothing on disk, so a saved level number cannot carry
        // over into the repeated races.
        Engine::Prefs::OpenInMemory();
        Tarvex::Content::RegisterAll();
        Engine::GameObject* host = Engine::GameObject::Create("PlaySession");
        // The host must be persistent before the load below, or its three components would go away
        // with the scene they were created in.
        Engine::GameObject::MarkPersistent(*host);
        recorder = host->AddComponent<Tarvex::RaceRecorder>();
        host->AddComponent<Tarvex::RaceTrace>(Tarvex::RaceTrace::Settings{.out = &trace});
        autopilot = host->AddComponent<Tarvex::Autopilot>();
        Engine::SceneLoader::Load("InitScene");
        for (int i = 0; i < 30 && !(GameManager::Instance() && Manager().CurrentGameState() == GameState::InMenu); ++i)
            Step();
        // The loop above also ends when its thirty frames run out, and then the manager may still
        // be missing. The input lookup and the tests build on it.
        ASSERT_NE(GameManager::Instance(), nullptr);
        Lumeno::IInputController* input = Lumeno::InputController::Instance();
        ASSERT_NE(input, nullptr);
        // Listeners can be added only now, since the input controller is created during start-up.
        // The two values they feed are not reset here and keep adding up if SetUp runs again.
        input->OnMouseTouchedEvent().Add([this](const Lumeno::IMouseData&) { ++touches; });
        input->OnMouseHoldEvent().Add([this](const Lumeno::IMouseData& m) {
            widestDrag = std::max(widestDrag, std::abs(m.SummaryDragDelta().x));
        });
    }
    void TearDown() override {
        TestWorld::TearDown();
        Engine::Prefs::Close();
    }

    // Valid only once a manager exists; the loop in SetUp tests the instance first for that
    // reason.
    static GameManager& Manager() { return *GameManager::Instance(); }
    /// A button of the game scene, hidden or not.
    static Engine::UIButton& ButtonNamed(std::string_view name) {
        // Passing true includes inactive children, which is needed because the result pages'
        // buttons are looked up while the menu is showing.
        for (Engine::GameObject* root : Engine::SceneLoader::Active().RootObjects())
            for (Engine::UIButton* button : root->GetComponentsInChildren<Engine::UIButton>(true))
                if (button->GetGameObject().Name() == name) return *button;
        throw std::runtime_error("no button " + std::string(name));
    }
    // Reaching the time limit is not reported, so callers check the state afterwards. Time is
    // counted in sixtieths of a second: 3 seconds allow about 180 steps.
    void StepUntil(GameState state, float seconds) {
        for (float t = 0; t < seconds && Manager().CurrentGameState() != state; t += 1.f / 60) Step();
    }
    /// What a few seconds of racing leave behind: the trace's moments and the positions' digest.
    std::string RaceFor(float seconds) {
        // The clock for the race starts after the autopilot's touch, so a wait in the menu does
        // not shorten it.
        StepUntil(GameState::Gameplay, 3);
        StepSeconds(seconds);
        std::string moments;
        // The stream holds everything written since it was last emptied, so a second race needs
        // trace cleared first, or the earlier moments would appear again.
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);)
            if (line.find(" event=") != std::string::npos) moments += line + "\n";
        return moments + recorder->Checksum();
    }

    Tarvex::RaceRecorder* recorder = nullptr;
    Tarvex::Autopilot* autopilot = nullptr;
    // The trace writer holds a pointer to this stream. TearDown destroys the world while the
    // fixture's members still exist, so the stream outlives its writer.
    std::ostringstream trace;
    int touches = 0;
    float widestDrag = 0;
};

TEST_F(AutopilotRaceTest, ItStartsTheRaceWithATouchAndSteersByDraggingTheHeldPointer) {
    EXPECT_EQ(Manager().CurrentGameState(), GameState::InMenu);
    StepUntil(GameState::Gameplay, 3);
    ASSERT_EQ(Manager().CurrentGameState(), GameState::Gameplay) << "the touch started the race";
    EXPECT_EQ(touches, 1);
    const float startX = Manager().Player()->GetTransform().Position().x;
    float widestShift = 0;
    // The widest shift is tracked frame by frame, because the runner may steer back: 0.8 to the
    // right and then home again still counts as 0.8.
    for (int i = 0; i < 6 * 60; ++i) {
        Step();
        widestShift = std::max(widestShift, std::abs(Manager().Player()->GetTransform().Position().x - startX));
    }
    EXPECT_TRUE(autopilot->IsHolding());
    EXPECT_TRUE(Lumeno::InputController::Instance()->MouseData().IsTouching()) << "the finger stays down";
    EXPECT_EQ(touches, 1) << "one touch for the whole race";
    EXPECT_GT(widestDrag, 10.f) << "it steers by dragging";
    EXPECT_GT(widestShift, 0.5f) << "the drag moved the runner sideways";
}

TEST_F(AutopilotRaceTest, ItPressesNextAfterAWinAndRetryAfterALossWhereTheButtonsAreDrawn) {
    int nextClicks = 0, retryClicks = 0;
    // The listeners are added once, and the retry one is expected to fire after a level change, so
    // the buttons must survive the building of a new level.
    ButtonNamed("NextButton").Clicked().Add([&] { ++nextClicks; });
    ButtonNamed("RetryButton").Clicked().Add([&] { ++retryClicks; });
    StepUntil(GameState::Gameplay, 3);
    // Only the result is forced. The state returns to the menu when NextButton is pressed, and
    // that press is left to the autopilot.
    Manager().LevelComplete();
    StepUntil(GameState::InMenu, 3);
    EXPECT_EQ(nextClicks, 1);
    EXPECT_EQ(Tarvex::LevelsGenerator::CurrentLevelNumber(), 2);
    EXPECT_FALSE(autopilot->IsHolding()) << "the finger lifted after the race";

    StepUntil(GameState::Gameplay, 3);
    ASSERT_EQ(Manager().CurrentGameState(), GameState::Gameplay) << "it starts the next race by itself";
    Manager().LoseLevel();
    StepUntil(GameState::InMenu, 3);
    EXPECT_EQ(retryClicks, 1);
    EXPECT_EQ(nextClicks, 1);
    EXPECT_EQ(Tarvex::LevelsGenerator::CurrentLevelNumber(), 2) << "the same level again";
}

TEST_F(AutopilotRaceTest, TheTraceLinesKeepTheirFormat) {
    const std::string race = RaceFor(4);
    // A line such as "race 1 t=2.50 state=Gameplay player=0.12,0.00,14.30 lava=off alive=6/6"
    // fits. Two decimals are required in every number that has a fraction, and "off" may stand in
    // place of the lava position.
    const std::regex status(R"(race \d+ t=\d+\.\d\d state=(Win|Lose|InMenu|Paused|Gameplay) )"
                            R"(player=-?\d+\.\d\d,-?\d+\.\d\d,-?\d+\.\d\d lava=(-?\d+\.\d\d|off) alive=\d+/\d+)");
    // A line such as "race 1 event=jump who=bot3 at=1.20,0.00,25.75" fits. A new kind of event has
    // to be added to this list, or its lines will fail the test.
    const std::regex moment(
        R"(race \d+ event=(start|knockdown|getup|death|finish|win|lose|coin|jump|speed|rope|punch) )"
        R"(who=(player|bot\d+) at=-?\d+\.\d\d,-?\d+\.\d\d,-?\d+\.\d\d)");
    std::istringstream lines(trace.str());
    int statuses = 0, moments = 0;
    for (std::string line; std::getline(lines, line);) {
        // regex_match needs the whole line to fit, so an extra field at the end fails as surely as
        // a changed one.
        const bool isStatus = std::regex_match(line, status), isMoment = std::regex_match(line, moment);
        EXPECT_TRUE(isStatus || isMoment) << line;
        statuses += isStatus;
        moments += isMoment;
    }
    // Four seconds of 60 frames make 240. If kStatusEvery were 30, at least 240 / 30 = 8 status
    // lines would be needed.
    EXPECT_GE(statuses, 4 * 60 / Tarvex::RaceTrace::kStatusEvery);
    EXPECT_NE(trace.str().find("event=start who=player"), std::string::npos);
    EXPECT_GE(moments, 2);
}

// The same race in a second process, and again in this one after a full reset (where every object
// slot has been used and freed before), gives the same moments on the same frames and the same
// positions to the millimetre. The game is torn down before the fork: a child process has none of
// the parent's threads, so a navigation build in flight would never finish there.
TEST_F(AutopilotRaceTest, TheSameRaceRunsTheSameInOneProcessAndInTwo) {
    constexpr float kSeconds = 5;
    const std::string first = RaceFor(kSeconds);
    // Called by hand before the fork. The SetUp at the end of the test builds the world again,
    // which leaves the framework's own TearDown something to take down.
    TearDown();
    // Emptied before the fork so that both processes start with a blank trace. What the child
    // writes stays in its own memory, so the parent's copy is still empty for the last race.
    trace.str("");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        SetUp();
        const std::string race = RaceFor(kSeconds);
        // A short write counts as a failure, and the exit code reports it to the parent.
        const bool written = write(pipeEnds[1], race.data(), race.size()) == static_cast<ssize_t>(race.size());
        close(pipeEnds[1]);
        // Leaves without running destructors or exit handlers, so the child neither goes on to the
        // remaining tests nor prints a report of its own.
        _exit(written ? 0 : 1);
    }
    // The parent has to drop its copy of the write end. While any copy is open, read never reports
    // the end of the data, and the loop below would wait forever.
    close(pipeEnds[1]);
    std::string other;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        other.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained. In the other order, a child blocked on a full pipe
    // would never exit, and the two processes would wait for each other.
    waitpid(child, &status, 0);
    // A child that crashed or could not write is caught here, before its partial text could be
    // taken for a race that ran differently.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(other, first) << "a second process";

    SetUp();
    EXPECT_EQ(RaceFor(kSeconds), first) << "again in this process";
}

}  // namespace
