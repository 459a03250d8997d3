/*
 * Checks a component that turns its object back to the identity orientation, a part of the
 * remaining way each frame. One test compares a single frame with the exact result of a normalised
 * linear blend, the other lets the field settle over many frames. Both measure progress as the
 * angle left to identity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/racers/DynamicField.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Quaternion;
namespace Math = Engine::Math;

class DynamicFieldTest : public Engine::Testing::TestWorld {
protected:
    // The start rotation is set before the component is added, yet the tests expect identity as
    // the goal: the field does not adopt the orientation it finds.
    GameObject& Field(float speed, Quaternion start) {
        GameObject& g = *GameObject::Create("Field");
        g.GetTransform().SetRotation(start);
        g.AddComponent<DynamicField>(DynamicField::Settings{.alignmentSpeed = speed});
        return g;
    }
    static float AngleFromBase(const GameObject& g) {
        return Math::Angle(g.GetTransform().Rotation(), Quaternion{1, 0, 0, 0});
    }
};

TEST_F(DynamicFieldTest, MovesTowardTheBaseByTheClampedFactorEachFrame) {
    // A 90 degree yaw blended toward identity by t keeps the axis; its half angle becomes
    // atan((1 - t) sin 45 / ((1 - t) cos 45 + t)).
    auto expectedAngle = [](float t) {
        // 0.25 pi is 45 degrees, half of the 90 degree yaw, because a quaternion stores the half
        // angle. For t = 0.5 the half angle becomes 22.5 degrees and the result 45.
        const float h =
            std::atan2((1 - t) * std::sin(0.25f * 3.14159265f), (1 - t) * std::cos(0.25f * 3.14159265f) + t);
        return 2 * h * 180.f / 3.14159265f;
    };
    struct Case {
        float speed, factor;
    };
    // The factor is speed times frame time, clamped to 0..1: 6 / 60 = 0.1 and 30 / 60 = 0.5, while
    // 600 / 60 = 10 is cut to 1 and the negative speed to 0.
    for (const Case& c : {Case{6, 0.1f}, Case{30, 0.5f}, Case{600, 1}, Case{-5, 0}, Case{0, 0}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        GameObject& g = Field(c.speed, Math::AngleAxis(90, Math::kUp));
        Step(1, 1.f / 60.f);
        EXPECT_NEAR(AngleFromBase(g), expectedAngle(c.factor), 0.05f);
        const Engine::Vector3 forward = g.GetTransform().Forward();
        // A yaw leaves the forward vector level. Any height in it would mean that the blend had
        // left the vertical axis.
        EXPECT_NEAR(forward.y, 0, 1e-4f) << "it turns back about the same axis";
        GameObject::DestroyImmediate(&g);
    }
}

TEST_F(DynamicFieldTest, SettlesBackToTheBaseWhateverTurnedIt) {
    // -q is the same orientation as q; the field must take the short way either way.
    const Quaternion tilt = Math::Euler({40, 120, -30});
    GameObject& a = Field(3, tilt);
    GameObject& b = Field(3, -tilt);
    Step(30);
    const float halfway = AngleFromBase(a);
    EXPECT_LT(halfway, Math::Angle(tilt, Quaternion{1, 0, 0, 0}));
    // Both signs must be equally far along after the same frames; blending -q without flipping it
    // would take the long way round.
    EXPECT_NEAR(AngleFromBase(b), halfway, 0.01f);
    a.GetTransform().Rotate({0, 0, 50});  // knocked again
    StepSeconds(5);
    EXPECT_LT(AngleFromBase(a), 0.1f);
    EXPECT_LT(AngleFromBase(b), 0.1f);
    // Blending shortens a quaternion, so the length shows that it is still normalised after
    // hundreds of frames.
    EXPECT_NEAR(glm::length(a.GetTransform().Rotation()), 1.f, 1e-5f);
}

}  // namespace
}  // namespace Tarvex
