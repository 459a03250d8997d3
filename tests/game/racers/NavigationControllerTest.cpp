/*
 * Checks that a controller builds the navigation surface found on its own object when the world
 * first steps, and logs a message if there is none.
 */
#include <gtest/gtest.h>

#include "game/racers/NavigationController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "support/TestWorld.h"

namespace {

using Engine::GameObject;

class NavigationControllerTest : public Engine::Testing::TestWorld {};

TEST_F(NavigationControllerTest, BuildsTheSurfaceOnItsObjectBeforeTheFirstFrame) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Engine::Layers::kGround);
    ground->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {10, 1, 10}});
    auto* surface = ground->AddComponent<Engine::NavigationSurface>();
    ground->AddComponent<Tarvex::NavigationController>();
    // Adding the controller builds nothing by itself; the data appears during the first step.
    // Components added later in the same setup can therefore still be in place.
    EXPECT_FALSE(surface->HasData());
    Step();
    EXPECT_TRUE(surface->HasData());
}

TEST_F(NavigationControllerTest, WithoutASurfaceItSaysSo) {
    GameObject::Create("Track")->AddComponent<Tarvex::NavigationController>();
    // Two frames, so that a message repeated per frame would be counted twice.
    Step(2);
    EXPECT_EQ(CountLines("NavigationController on \"Track\" has no NavigationSurface to build"), 1);
}

}  // namespace
