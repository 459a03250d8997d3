/*
 * Checks a marker that is placed a fixed height above a player's transform as frames run. The
 * tests set the player's position, step the world and compare the marker's world position. They
 * also cover a player that is destroyed while the marker still refers to it.
 */
#include <gtest/gtest.h>

#include "game/racers/IndicatorController.h"
#include "platform/core/GameObject.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Testing::ExpectNear;

class IndicatorControllerTest : public Engine::Testing::TestWorld {};

TEST_F(IndicatorControllerTest, HoversAboveThePlayerAlongTheWorldVertical) {
    // The runner lies in a turned, scaled track object: "up" stays the world's.
    GameObject& track = *GameObject::Create("Track");
    // Turned by 90 degrees about z, the track's own up points sideways, and its scale of 2 would
    // double a local offset. Either mistake moves the marker visibly.
    track.GetTransform().SetLocalEulerAngles({0, 0, 90});
    track.GetTransform().SetLocalScale(Vector3(2));
    GameObject& runner = *GameObject::Create("Runner", track.GetTransform());
    runner.GetTransform().SetPosition({1, 2, 3});
    GameObject& marker = *GameObject::Create("Indicator");
    marker.AddComponent<IndicatorController>(
        IndicatorController::Settings{.player = &runner.GetTransform(), .height = 1.5f});
    Step();
    // Height is added to world y alone: 2 + 1.5 = 3.5, with x and z taken over unchanged.
    ExpectNear(marker.GetTransform().Position(), {1, 3.5f, 3});
    // The second position shows that the marker follows as the player moves, and is not placed
    // just once.
    runner.GetTransform().SetPosition({-4, 0, 40});
    Step();
    ExpectNear(marker.GetTransform().Position(), {-4, 1.5f, 40});
}

TEST_F(IndicatorControllerTest, StaysWhereItIsOnceThePlayerIsGone) {
    GameObject& runner = *GameObject::Create("Runner");
    runner.GetTransform().SetPosition({0, 0, 12});
    GameObject& marker = *GameObject::Create("Indicator");
    marker.AddComponent<IndicatorController>(
        IndicatorController::Settings{.player = &runner.GetTransform(), .height = 2});
    Step();
    // Destroyed at once, so the next two frames already run with a player that no longer exists.
    GameObject::DestroyImmediate(&runner);
    Step(2);
    // The last place is kept: the player's height 0 plus 2, at z = 12.
    ExpectNear(marker.GetTransform().Position(), {0, 2, 12});
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tarvex
