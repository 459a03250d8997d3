#include <gtest/gtest.h>

#include <cmath>

#include "game/autopilot/PathPlanner.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class PathPlannerTest : public Engine::Testing::TestWorld {
protected:
    static GameObject& Box(const char* name, Vector3 centre, Vector3 size, int layer) {
        GameObject& g = *GameObject::Create(name);
        g.SetLayer(layer);
        g.GetTransform().SetPosition(centre);
        g.AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = size});
        return g;
    }
};

TEST_F(PathPlannerTest, EachLookAheadSeesWhatTheObjectsAreNow) {
    // A floor, and a slab a little higher in the middle lanes ahead: ground, so the runner's line
    // stays in the middle, until the slab stops being ground and blocks it.
    Box("Floor", {0, -0.5f, 10}, {12, 1, 30}, Engine::Layers::kGround);
    GameObject& slab = Box("Slab", {0, -0.4f, 7}, {2, 1, 10}, Engine::Layers::kGround);
    Step();
    const Vector3 runner{0, 0, 0};
    PathPlanner planner;
    EXPECT_FLOAT_EQ(planner.TargetX(runner, 0), 0) << "open ground: the middle";

    slab.SetLayer(Engine::Layers::kDefault);
    const float aside = planner.TargetX(runner, 0);
    EXPECT_GT(std::abs(aside), 1.f) << "a block in the middle: the line goes round it";
    EXPECT_FLOAT_EQ(PathPlanner().TargetX(runner, 0), aside) << "a fresh planner sees the same";

    slab.SetLayer(Engine::Layers::kGround);
    EXPECT_FLOAT_EQ(planner.TargetX(runner, 0), 0) << "ground again";
}

}  // namespace
}  // namespace Tarvex
