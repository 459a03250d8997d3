/*
 * Checks which boxes a caster's shadow can reach and which screen rectangle that shadow covers.
 * SetUp fits the light's matrix around the caster and builds a camera matrix; the tests make a
 * ShadowRegion from the first and project through the second. The ground's full rectangle from
 * BoxOnScreen is the yardstick for the smaller one from OnScreen.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/ShadowRegion.h"

using namespace Engine;

namespace {

// A caster two metres above flat ground, the light straight down.
class ShadowRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fit fills list.lightViewProjection, which the tests read, so it has to run before a
        // ShadowRegion is built.
        ShadowMap::Fit(casterLo, casterHi, Vector3{0, -1, 0}, list);
        // The aspect 0.5625 is 540 / 960 and must stay in step with screen.
        viewProjection = glm::perspective(glm::radians(60.f), 0.5625f, 0.3f, 200.f) *
                         glm::lookAt(Vector3{0, 10, -12}, Vector3{0, 0, 4}, Vector3{0, 1, 0});
    }
    Vector3 casterLo{-0.5f, 2.f, -0.5f}, casterHi{0.5f, 3.f, 0.5f};
    DrawList list;
    Matrix4 viewProjection{1};
    const Vector2Int screen{540, 960};
};

TEST_F(ShadowRegionTest, OnlyReceiversUnderTheCastersAndBeyondThemAlongTheLightMayBeDarkened) {
    const ShadowRegion region(list.lightViewProjection, casterLo, casterHi);
    struct Case {
        const char* what;
        Vector3 lo, hi;
        bool touches;
    };
    // With the light straight down, the shadow can fill x and z from -0.5 to 0.5 below the
    // caster's top at y = 3. The third box starts at x = 3, outside that column, and the last at y
    // = 3.5, on the light's side of the caster.
    const Case cases[] = {
        {"the ground below", {-10, -0.1f, -10}, {10, 0, 10}, true},
        {"a small box just below", {-0.2f, 1.f, -0.2f}, {0.2f, 1.5f, 0.2f}, true},
        {"a box beside the caster", {3, 0, 0}, {4, 1, 1}, false},
        {"a box above the caster", {-0.2f, 3.5f, -0.2f}, {0.2f, 4.f, 0.2f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(region.Touches(c.lo, c.hi), c.touches) << c.what;
}

TEST_F(ShadowRegionTest, TheShadowedPartOfTheGroundIsASmallRectangleInsideTheGroundsOwn) {
    const ShadowRegion region(list.lightViewProjection, casterLo, casterHi);
    const Vector3 groundLo{-10, -0.1f, -10}, groundHi{10, 0, 30};
    const auto part = region.OnScreen(groundLo, groundHi, viewProjection, screen);
    const auto whole = ShadowRegion::BoxOnScreen(groundLo, groundHi, viewProjection, screen);
    ASSERT_TRUE(part && whole);
    EXPECT_GT(part->Area(), 0);
    EXPECT_LT(part->Area() * 10, whole->Area());
    EXPECT_GE(part->x, whole->x);
    EXPECT_GE(part->y, whole->y);
    EXPECT_LE(part->x + part->width, whole->x + whole->width);
    EXPECT_LE(part->y + part->height, whole->y + whole->height);
    // The spot right below the caster is inside the part.
    const Vector4 below = viewProjection * Vector4(0, 0, 0, 1);
    // Clip space is divided by w, then -1..1 is mapped to pixels. The point has x = 0 in the
    // camera's central plane, so px is 270; py is about 366, counted upwards from the bottom.
    const float px = (below.x / below.w * 0.5f + 0.5f) * static_cast<float>(screen.x);
    const float py = (below.y / below.w * 0.5f + 0.5f) * static_cast<float>(screen.y);
    EXPECT_TRUE(px >= static_cast<float>(part->x) && px <= static_cast<float>(part->x + part->width));
    EXPECT_TRUE(py >= static_cast<float>(part->y) && py <= static_cast<float>(part->y + part->height));
}

TEST_F(ShadowRegionTest, ABoxReachingBehindTheCameraHasNoScreenRectangle) {
    // The camera stands at z = -12, so the corners at z = -20 have a negative w and dividing by it
    // would mirror them. The second box lies wholly in front.
    EXPECT_FALSE(ShadowRegion::BoxOnScreen({-1, 0, -20}, {1, 1, 0}, viewProjection, screen).has_value());
    EXPECT_TRUE(ShadowRegion::BoxOnScreen({-1, 0, 0}, {1, 1, 2}, viewProjection, screen).has_value());
}

}  // namespace
