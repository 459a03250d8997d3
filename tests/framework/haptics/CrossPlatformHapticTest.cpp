/*
 * Checks that each haptic type is turned into the right engine request, both through the static
 * calls and through the button component. The fixture listens to the Haptics::Played event and
 * records the requests, so the results can be checked without a device.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/haptics/CrossPlatformHaptic.h"
#include "framework/haptics/CrossPlatformHapticButton.h"
#include "platform/core/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/ui/PointerEventData.h"
#include "support/TestWorld.h"

using namespace Engine;
using Lumeno::CrossPlatformHaptic;
using Lumeno::HapticType;
using Kind = Haptics::Kind;

namespace {

class CrossPlatformHapticTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        token = Haptics::Played().Add([this](Haptics::Request r) { played.push_back(r); });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be removed before the fixture goes away,
        // or a later request would call into a dead object.
        Haptics::Played().Remove(token);
        TestWorld::TearDown();
    }
    EventToken token = 0;
    std::vector<Haptics::Request> played;
};

}  // namespace

TEST_F(CrossPlatformHapticTest, CallMapsEveryTypeToItsFeedback) {
    // Impact and notification types each use strengths or variants 0 to 2 within their kind, while
    // selection has only 0.
    const std::pair<HapticType, Haptics::Request> cases[] = {
        {HapticType::ImpactLight, {Kind::Impact, 0}},
        {HapticType::ImpactMedium, {Kind::Impact, 1}},
        {HapticType::ImpactHeavy, {Kind::Impact, 2}},
        {HapticType::NotificationSuccess, {Kind::Notification, 0}},
        {HapticType::NotificationWarning, {Kind::Notification, 1}},
        {HapticType::NotificationError, {Kind::Notification, 2}},
        {HapticType::Selection, {Kind::Selection, 0}},
    };
    for (const auto& [type, expected] : cases) {
        // Cleared for every case, so the size check proves that one call makes exactly one
        // request.
        played.clear();
        CrossPlatformHaptic::Call(type);
        ASSERT_EQ(played.size(), 1u) << static_cast<int>(type);
        EXPECT_EQ(played[0], expected) << static_cast<int>(type);
    }
}

TEST_F(CrossPlatformHapticTest, OutOfRangeValuesDoNothingAndHeadlessOpensNoDevice) {
    // 7 and -1 lie just outside the range of the types; the casts compile, so Call itself has to
    // ignore such values.
    CrossPlatformHaptic::Call(static_cast<HapticType>(7));
    CrossPlatformHaptic::Call(static_cast<HapticType>(-1));
    EXPECT_TRUE(played.empty());
    CrossPlatformHaptic::Selection();
    EXPECT_EQ(played.size(), 1u);
    EXPECT_FALSE(Haptics::HasDevice());
}

TEST_F(CrossPlatformHapticTest, ButtonPlaysItsTypeSelectionByDefault) {
    auto* button = GameObject::Create("Button")->AddComponent<Lumeno::CrossPlatformHapticButton>();
    button->OnClick(PointerEventData{});
    // Changed between two clicks, so the button must read the setting on each click: the first
    // plays the default selection, the second the warning.
    button->settings.hapticType = HapticType::NotificationWarning;
    button->OnClick(PointerEventData{});
    EXPECT_EQ(played, (std::vector<Haptics::Request>{{Kind::Selection, 0}, {Kind::Notification, 1}}));
}
