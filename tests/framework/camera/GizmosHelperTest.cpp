/*
 * Checks that GizmosHelper applies a colour only for the length of one call and then restores the
 * colour that was set before. The tests read the current colour and the queued spheres back from
 * the static Gizmos state.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/camera/GizmosHelper.h"
#include "platform/render/Gizmos.h"
#include "support/TestWorld.h"

using namespace Engine;
using Lumeno::GizmosHelper;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

class GizmosHelperTest : public Testing::TestWorld {};

TEST_F(GizmosHelperTest, ActionsRunInTheirColourAndLeaveThePreviousOneBehind) {
    Gizmos::SetColor(kBlue);
    std::vector<Color> seen;
    GizmosHelper::ActionInRequiredColor(kRed, [&] {
        seen.push_back(Gizmos::GetColor());
        // The nested call must restore red, not the blue set outside, so the colours seen are red,
        // green, red.
        GizmosHelper::ActionInRequiredColor(kGreen, [&] { seen.push_back(Gizmos::GetColor()); });
        seen.push_back(Gizmos::GetColor());
    });
    EXPECT_EQ(seen, (std::vector<Color>{kRed, kGreen, kRed}));
    EXPECT_EQ(Gizmos::GetColor(), kBlue);

    // The exception has to reach the caller and the colour must still be restored on the way out.
    EXPECT_THROW(GizmosHelper::ActionInRequiredColor(kRed, [] { throw std::runtime_error("draw failed"); }),
                 std::runtime_error);
    EXPECT_EQ(Gizmos::GetColor(), kBlue) << "a failing action still gives the colour back";
}

TEST_F(GizmosHelperTest, SpheresAreQueuedInTheirColourForOneFrame) {
    Gizmos::SetColor(kBlue);
    GizmosHelper::DrawSphere({1, 2, 3}, 0.5f, kRed);
    // Drawn without the helper, so it picks up whatever colour the previous call left behind,
    // which has to be blue.
    Gizmos::DrawSphere({0, 0, 0}, 2.f);
    ASSERT_EQ(Gizmos::Spheres().size(), 2u);
    EXPECT_EQ(Gizmos::Spheres()[0].center, Vector3(1, 2, 3));
    EXPECT_EQ(Gizmos::Spheres()[0].radius, 0.5f);
    EXPECT_EQ(Gizmos::Spheres()[0].color, kRed);
    EXPECT_EQ(Gizmos::Spheres()[1].color, kBlue) << "the helper's colour ends with its call";
    Step();
    EXPECT_TRUE(Gizmos::Spheres().empty()) << "the queue holds one frame";
}

}  // namespace
