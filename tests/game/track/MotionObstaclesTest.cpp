#include <gtest/gtest.h>

#include <string>

#include "game/track/MovingObstacle.h"
#include "game/track/RotatingObstacle.h"
#include "game/track/TrackWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class MotionObstaclesTest : public Testing::TrackWorld {};

TEST_F(MotionObstaclesTest, AMovingObstacleSlidesThereAndBackAtConstantSpeedForever) {
    GameObject* slider = GameObject::Create("Slider");
    slider->GetTransform().SetPosition({-1, 0.5f, 30});
    slider->AddComponent<MovingObstacle>(
        MovingObstacle::Settings{.moveDuration = 1, .direction = {1, 0, 0}, .moveDistance = 2});
    struct Sample {
        float time;
        float x;
    };
    float elapsed = 0;
    for (Sample s : {Sample{0.5f, 0}, {1.0f, 1}, {1.5f, 0}, {2.0f, -1}, {2.5f, 0}, {3.25f, 0.5f}}) {
        StepSeconds(s.time - elapsed, kDt);
        elapsed = s.time;
        SCOPED_TRACE("at " + std::to_string(s.time) + " s");
        // Within a frame's travel: the tween takes its start value in its first update.
        EXPECT_NEAR(slider->GetTransform().Position().x, s.x, 0.05f);
        EXPECT_EQ(slider->GetTransform().Position().z, 30);
    }
}

TEST_F(MotionObstaclesTest, ARotatingObstacleTurnsHalfATurnPerDurationWithoutPausingAtTheLoops) {
    struct Case {
        bool reverse;
        float sign;
    };
    for (Case c : {Case{false, 1}, Case{true, -1}}) {
        SCOPED_TRACE(c.reverse ? "reverse" : "forward");
        GameObject* spinner = GameObject::Create("Spinner");
        spinner->GetTransform().SetPosition({0, 0.5f, 40});
        spinner->AddComponent<RotatingObstacle>(
            RotatingObstacle::Settings{.rotationDuration = 1, .reverseRotation = c.reverse});
        // Measured from a first sample, so the start of the tween does not enter.
        // Whole frames, so that no rounding of the elapsed time adds or drops one.
        const int first = 25;
        Step(first, kDt);
        const Engine::Quaternion base = spinner->GetTransform().Rotation();
        EXPECT_GT(AngleBetween(base, Engine::Quaternion(1, 0, 0, 0)), 80.f);
        int elapsed = first;
        // Around the loop boundaries included: the rate does not change there.
        for (int frame : {48, 50, 52, 75, 101, 150, 185}) {
            Step(frame - elapsed, kDt);
            elapsed = frame;
            SCOPED_TRACE("at frame " + std::to_string(frame));
            const float degrees = c.sign * 180.f * kDt * static_cast<float>(frame - first);
            const Engine::Quaternion expected = Engine::Math::AngleAxis(degrees, Engine::Math::kUp) * base;
            EXPECT_LT(AngleBetween(spinner->GetTransform().Rotation(), expected), 0.5f);
        }
        GameObject::DestroyImmediate(spinner);
    }
}

}  // namespace
}  // namespace Tarvex
