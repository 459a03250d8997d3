/*
 * Checks that SpikesObstacle switches a navigation obstacle on and off by comparing the height of
 * a spike point with that of a max height point. The test moves the spike by hand, steps once and
 * reads the obstacle's enabled state.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/track/SpikesObstacle.h"
#include "game/track/TrackWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;

class SpikesObstacleTest : public Testing::TrackWorld {};

TEST_F(SpikesObstacleTest, BotsAvoidTheSpikesExactlyWhileTheyStandFullyRaised) {
    GameObject* trap = GameObject::Create("Spikes");
    trap->GetTransform().SetPosition({0, 0, 30});
    GameObject* mark = GameObject::Create("MaxHeight", trap->GetTransform());
    mark->GetTransform().SetLocalPosition({0, 1, 0});
    GameObject* spike = GameObject::Create("Spike", trap->GetTransform());
    auto* obstacle = trap->AddComponent<Engine::NavigationObstacle>();
    trap->AddComponent<SpikesObstacle>(SpikesObstacle::Settings{
        .navigationObstacle = obstacle, .maxHeightPoint = &mark->GetTransform(), .spikePoint = &spike->GetTransform()});
    struct Case {
        float height;
        bool avoided;
    };
    // The mark sits at height 1 and the limit counts as raised: 0.99 leaves the obstacle off, 1
    // and 1.5 turn it on. The closing 0.5 shows that it goes off again when the spike sinks.
    for (Case c : {Case{0, false}, {0.99f, false}, {1, true}, {1.5f, true}, {0.5f, false}}) {
        SCOPED_TRACE("spike at " + std::to_string(c.height));
        spike->GetTransform().SetLocalPosition({0, c.height, 0});
        Step(1, kDt);
        EXPECT_EQ(obstacle->Enabled(), c.avoided);
    }
}

TEST_F(SpikesObstacleTest, SpikesWithoutTheirPartsSaySoOnce) {
    GameObject::Create("Spikes")->AddComponent<SpikesObstacle>();
    Step(3, kDt);
    EXPECT_EQ(CountLines("SpikesObstacle on \"Spikes\" needs a navigation obstacle, a max height point and a spike "
                         "point"),
              1);
}

}  // namespace
}  // namespace Tarvex
