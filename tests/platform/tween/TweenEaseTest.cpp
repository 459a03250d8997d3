/*
 * Checks the easing curves directly through ApplyEase and then through running tweens. The direct
 * tests cover the end points, chosen values in between and the shape of Flash; the tween tests
 * cover the default ease and how an ease combines with a yoyo loop.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenWorld.h"

using namespace Engine;

namespace {
class TweenEaseTest : public Testing::TweenWorld {};

// A new ease has to be added here by hand to be covered by the end point test.
constexpr Ease kAll[] = {Ease::Linear,   Ease::Flash,   Ease::OutQuad,   Ease::InQuad, Ease::InOutQuad,
                         Ease::OutCubic, Ease::InCubic, Ease::InOutSine, Ease::OutBack};
}  // namespace

TEST_F(TweenEaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(ApplyEase(ease, 0), 0, 1e-6f);
        EXPECT_NEAR(ApplyEase(ease, 1), 1, 1e-6f);
    }
}

TEST_F(TweenEaseTest, CurvesInBetween) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked out by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at 0.25 is 2 *
    // 0.0625 = 0.125. OutBack goes above 1 before it settles.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.087698f}, {Ease::Flash, 0.25f, 0.778800f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f) << "t = " << c.t;
    }
}

TEST_F(TweenEaseTest, FlashLeapsThenSettlesWithoutOvershoot) {
    float previous = 0;
    for (int i = 1; i <= 20; ++i) {
        const float eased = ApplyEase(Ease::Flash, i / 20.f);
        EXPECT_GT(eased, previous);
        EXPECT_LE(eased, 1.f);
        previous = eased;
    }
    // For comparison, OutQuad has only reached 0.19 at this point.
    EXPECT_GT(ApplyEase(Ease::Flash, 0.1f), 0.4f);
}

TEST_F(TweenEaseTest, TweensUseOutQuadUnlessToldOtherwise) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f);
    // Three frames of 0.25 s, the first without movement, make 0.5 s, where a linear tween would
    // show 0.5.
    Frames(3);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenEaseTest, YoyoPlaysTheEasedCurveBackwards) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f)
        .SetEase(Ease::InQuad)
        .SetLoops(2, LoopType::Yoyo);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.0625f);
    Frames(5);  // 1.5 s: mirrored in time, so the value is the forward one at 0.5 s
    // Easing the way back as a movement of its own would give 1 - 0.25 = 0.75 instead.
    EXPECT_FLOAT_EQ(value, 0.25f);
}
