// Keys drive the player's runner through the same pointer as a finger.
#include <gtest/gtest.h>

#include <string>

#include "game/race/GameManager.h"
#include "game/race/RaceWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;

class KeyControlTest : public RaceWorld {};

TEST_F(KeyControlTest, RightDownAndUpInATimelineStartTheRaceAndMoveTheRunnerRight) {
    MakeGenerator(BaseSettings());
    GameObject* player = MakePlayer({0, 0, -20});
    Step(3, kDt);
    // The script addresses frames by absolute number, so the press is set for the frame after the
    // current one rather than for a fixed number that the warm-up steps might already have passed.
    const int from = Engine::Time::FrameCount() + 1;
    // The JSON is put together around the computed frames: with from at 4, the key goes down at
    // frame 4 and up at frame 34. A load that fails stops the test here, since the later checks
    // need the key.
    ASSERT_EQ(Engine::InputScript::Load(R"({"events":[{"frame":)" + std::to_string(from) +
                                        R"(,"key":"Right","state":"down"},{"frame":)" + std::to_string(from + 30) +
                                        R"(,"key":"Right","state":"up"}]})"),
              "");
    const Engine::Vector3 start = player->GetTransform().Position();
    Step(3, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay) << "the key touched down on the start page";
    // Frames up to from + 2 have run by now, so these 30 carry on past the release at from + 30.
    Step(30, kDt);
    const Engine::Vector3 steered = player->GetTransform().Position();
    EXPECT_GT(steered.x, start.x + 0.5f) << "dragged right";
    EXPECT_GT(steered.z, start.z) << "and ran while the key was held";
    Step(3, kDt);
    EXPECT_FALSE(Engine::Input::PointerHeld()) << "the finger lifts with the key";
}

}  // namespace
}  // namespace Tarvex::Testing
