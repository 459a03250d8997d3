#include <gtest/gtest.h>

#include "game/racers/SliderLookahead.h"
#include "game/track/DeathOnCollision.h"
#include "game/track/MovingObstacle.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class SliderLookaheadTest : public Engine::Testing::TestWorld {
protected:
    /// A 1-unit block at `position` sliding 6 along +x and back, one way a second.
    static GameObject& Slider(Vector3 position, bool kills = true) {
        GameObject& g = *GameObject::Create("Slider");
        g.GetTransform().SetPosition(position);
        g.AddComponent<Engine::BoxCollider>();
        if (kills) g.AddComponent<DeathOnCollision>();
        g.AddComponent<MovingObstacle>(
            MovingObstacle::Settings{.moveDuration = 1, .direction = {1, 0, 0}, .moveDistance = 6});
        return g;
    }
};

TEST_F(SliderLookaheadTest, ARunnerRunsOnUnlessASliderWouldMeetItAndThenHoldsBack) {
    // The runner stands at (0, 0, 17) running +z at 8: it reaches the lane at z 20 in about 0.3 s,
    // when a block from x -3 is there too.
    struct Case {
        const char* name;
        Vector3 slider;
        bool kills;
        float share;
    };
    const Case cases[] = {
        {"nothing near", {-3, 0.5f, 60}, true, 1},
        {"a block meeting it at its lane", {-3, 0.5f, 20}, true, 0},
        {"a block that has gone by", {1.5f, 0.5f, 20}, true, 1},
        {"a block above its head", {-3, 3.5f, 20}, true, 1},
        {"a block that does not kill", {-3, 0.5f, 20}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& slider = Slider(c.slider, c.kills);
        Step(1, 0.001f);  // it starts moving, and is listed, in its first frame
        EXPECT_FLOAT_EQ(SliderLookahead::SafeShare({0, 0, 17}, {0, 0, 8}, 0.3f, 1.8f), c.share);
        GameObject::DestroyImmediate(&slider);
    }
}

TEST_F(SliderLookaheadTest, ARunnerJustInsideTheLaneStepsBackFromABlockItCannotOutrun) {
    // Just inside the near edge of the lane (z 18.95..21.05 for its radius and the margin), the
    // block coming from the side: running on at 4 leaves the lane too late, standing still never.
    GameObject& slider = Slider({-3, 0.5f, 20});
    Step(1, 0.001f);
    EXPECT_FLOAT_EQ(SliderLookahead::SafeShare({0, 0, 19.2f}, {0, 0, 4}, 0.3f, 1.8f), -0.5f);
    slider.SetActive(false);
    EXPECT_FLOAT_EQ(SliderLookahead::SafeShare({0, 0, 19.2f}, {0, 0, 4}, 0.3f, 1.8f), 1)
        << "an inactive block is out of play";
}

}  // namespace
}  // namespace Tarvex
