/*
 * Drives a runner with simulated touches and checks what the finger does to it in different game
 * states: sideways shift, steering yaw, forward run and the MoveState animator value. Player
 * builds the runner, sets the state and lets it settle for five steps; Drag then feeds one touch
 * down and one move, and the physics steps that follow show the effect. The finger stays down
 * until a test sends Up, so the loops lift it and destroy the runner before the next case. The
 * last test covers a camera that follows the runner.
 */
#include <gtest/gtest.h>

#include "game/racers/CameraController.h"
#include "game/racers/PlayerController.h"
#include "game/racers/RagdollController.h"
#include "game/racers/RunnerWorld.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"

namespace {

using Engine::GameObject;
using Engine::InputEvent;
using Engine::Vector3;
using Tarvex::GameState;
using Tarvex::PersonController;

constexpr Engine::Vector2 kTouch{540, 960};

class PlayerControllerTest : public Tarvex::Testing::RunnerWorld {
protected:
    /// The player's runner, settled on the ground, with the race in `state`.
    GameObject& Player(GameState state, float speed = 10) {
        PersonController::Settings settings = DefaultSettings();
        settings.speed = speed;
        GameObject& player = *MakePlayer({0, 0, 0}, settings);
        SetState(state);
        Step(5, kDt);
        return player;
    }
    /// Puts the finger down and drags it `dx` pixels right; the drag shows from the next frame.
    void Drag(float dx) {
        Frame({InputEvent::Down(kTouch)}, kDt);
        Frame({InputEvent::MoveTo(kTouch + Engine::Vector2(dx, 0))}, kDt);
    }
    // DeltaAngle gives the signed turn from 0, so a left yaw reported as 345 degrees reads as -15
    // and compares directly with the expected values.
    static float Yaw(GameObject& g) { return Engine::Math::DeltaAngle(0, g.GetTransform().EulerAngles().y); }
};

TEST_F(PlayerControllerTest, OutsideARaceTheFingerNeitherMovesNorTurnsTheRunner) {
    for (GameState state : {GameState::Lose, GameState::Paused}) {
        SCOPED_TRACE(static_cast<int>(state));
        GameObject& player = Player(state);
        // Starting from 1 makes the 0 expected below proof of a write, not of an untouched initial
        // value.
        Animator(player).SetInteger("MoveState", 1);
        const Vector3 start = player.GetTransform().Position();
        Drag(400);
        Step(30, kDt);
        EXPECT_NEAR(glm::distance(player.GetTransform().Position(), start), 0, 1e-3f);
        EXPECT_NEAR(Yaw(player), 0, 1e-3f);
        EXPECT_EQ(Animator(player).GetInteger("MoveState"), 0);
        Frame({InputEvent::Up()}, kDt);
        GameObject::DestroyImmediate(&player);
    }
}

TEST_F(PlayerControllerTest, TheDragFromTheTouchDownPointShiftsAndSteers) {
    struct Case {
        float dx;       // pixels on a 1080 wide screen
        float perStep;  // sideways units per physics step: fraction of width * 5 * 0.02
        float yaw;      // settled steering yaw: (fraction / 0.5) clamped, times 30 degrees
    };
    // For 270 pixels the fraction is 270 / 1080 = 0.25, so the shift is 0.25 * 5 * 0.02 = 0.025
    // and the yaw 0.25 / 0.5 * 30 = 15. The 1620 pixel drag is a fraction of 1.5, yet 0.1 per step
    // is expected, which is the shift for a fraction clamped to 1; its yaw is clamped at 30.
    const Case cases[] = {{270, 0.025f, 15}, {-270, -0.025f, -15}, {1620, 0.1f, 30}, {0, 0, 0}};
    Engine::Screen::SetSize(1080, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        GameObject& player = Player(GameState::Gameplay, 0);  // no forward run: the shift alone
        // The runner begins turned by 20 degrees, so even the case without a drag has to steer:
        // its yaw must come back to 0.
        player.GetTransform().SetRotation(Engine::Math::AngleAxis(20, Engine::Math::kUp));
        Drag(c.dx);
        Step(1, kDt);  // motion of a step is applied at the next one
        const float x0 = player.GetTransform().Position().x;
        Step(10, kDt);
        EXPECT_NEAR(player.GetTransform().Position().x - x0, 10 * c.perStep, 2e-3f);
        Step(200, kDt);
        EXPECT_NEAR(Yaw(player), c.yaw, 0.05f);
        Frame({InputEvent::Up()}, kDt);
        GameObject::DestroyImmediate(&player);
    }
}

TEST_F(PlayerControllerTest, DuringARaceTheRunnerRunsAndStraightensOnceTheFingerIsLifted) {
    GameObject& indicator = *GameObject::Create("Indicator");
    indicator.SetActive(false);
    GameObject& player = Player(GameState::InMenu);
    player.GetComponent<Tarvex::PlayerController>()->settings.indicator = &indicator;
    Drag(270);  // the touch in the menu starts the race and already steers
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
    Step(60, kDt);
    EXPECT_TRUE(indicator.ActiveSelf());
    EXPECT_EQ(Animator(player).GetInteger("MoveState"), 1);
    EXPECT_GT(Yaw(player), 10);
    Frame({InputEvent::Up()}, kDt);
    const Vector3 released = player.GetTransform().Position();
    // At 0.02 s per step this is 2 s, or about 20 units at the default speed of 10; the bound of
    // 15 leaves room for changes in pace.
    Step(100, kDt);
    EXPECT_NEAR(Yaw(player), 0, 0.05f);
    EXPECT_GT(player.GetTransform().Position().z, released.z + 15) << "about 10 units per second";
}

TEST_F(PlayerControllerTest, AKnockedDownRunnerIgnoresTheFingerUntilItGetsUp) {
    GameObject& player = Player(GameState::Gameplay);
    Person(player).FallDown();
    Drag(540);
    const Vector3 start = player.GetTransform().Position();
    // The finger is still down during the fall and no further event is sent. The same drag must
    // therefore have no effect at 1.4 s and take hold by 1.9 s, once the runner is up.
    StepSeconds(1.4f, kDt);
    EXPECT_NEAR(player.GetTransform().Position().x, start.x, 1e-3f);
    EXPECT_NEAR(player.GetTransform().Position().z, start.z, 1e-3f);
    StepSeconds(0.5f, kDt);
    EXPECT_GT(player.GetTransform().Position().z, start.z + 1);
    EXPECT_GT(player.GetTransform().Position().x, start.x + 0.5f);
}

TEST_F(PlayerControllerTest, ResetPlayerResetsTheRunner) {
    GameObject& player = Player(GameState::Gameplay);
    Person(player).Death();
    player.GetComponent<Tarvex::PlayerController>()->ResetPlayer();
    EXPECT_FALSE(player.GetComponent<RagdollController>()->IsActive());
    EXPECT_EQ(Animator(player).CurrentStateName(), "Idle");
}

TEST_F(PlayerControllerTest, ADestroyedRunnerNoLongerHearsTheFinger) {
    GameObject& player = Player(GameState::Gameplay);
    // The runner goes before the first touch, so a handler left registered by its controller would
    // run on a destroyed object when the events below arrive.
    GameObject::DestroyImmediate(&player);
    Drag(100);
    Step(3, kDt);
    Frame({InputEvent::Up()}, kDt);
    EXPECT_TRUE(LinesOf(Engine::LogType::Exception).empty());
}

TEST_F(PlayerControllerTest, ANonPositiveSteeringRangeIsReportedAndDoesNotSteer) {
    PersonController::Settings settings = DefaultSettings();
    settings.speed = 0;
    GameObject& player = *MakePlayer({0, 0, 0}, settings);
    player.GetComponent<Tarvex::PlayerController>()->settings.maxXDelta = 0;
    SetState(GameState::Gameplay);
    Drag(300);
    Step(30, kDt);
    // Exactly one line after thirty steps with the finger held: the report is not repeated on each
    // step.
    EXPECT_EQ(CountLines("PlayerController: maxXDelta must be greater than 0, steering is off"), 1);
    EXPECT_NEAR(Yaw(player), 0, 1e-3f);
    EXPECT_GT(player.GetTransform().Position().x, 0.1f) << "the shift does not depend on it";
}

TEST_F(PlayerControllerTest, TheCameraGlidesAfterItsTargetKeepingItsOffsetAndOrientation) {
    GameObject& player = Player(GameState::InMenu);
    camera->GetTransform().SetRotation(Engine::Math::Euler({20, 0, 0}));
    camera->GetGameObject().AddComponent<Tarvex::CameraController>(
        Tarvex::CameraController::Settings{.target = &player.GetTransform(), .followSpeed = 5});
    Step(1, kDt);
    const Vector3 offset = camera->GetTransform().Position() - player.GetTransform().Position();
    player.GetTransform().SetPosition({0, 0, 40});  // the start of a new level
    Step(1, kDt);
    // The player stood at z = 0, so the camera started at offset.z and this difference is the
    // distance it moved: 40 * 5 * 0.02 = 4.
    const float firstStep = camera->GetTransform().Position().z - (offset.z);
    EXPECT_NEAR(firstStep, 4, 0.1f) << "a tenth of the way per physics step";
    // Each step leaves nine tenths of the gap, so after 200 steps the 40 units have shrunk far
    // below the tolerance.
    Step(200, kDt);
    EXPECT_NEAR(glm::distance(camera->GetTransform().Position() - player.GetTransform().Position(), offset), 0, 1e-2f);
    EXPECT_NEAR(Engine::Math::Angle(camera->GetTransform().Rotation(), Engine::Math::Euler({20, 0, 0})), 0, 1e-3f);
}

}  // namespace
