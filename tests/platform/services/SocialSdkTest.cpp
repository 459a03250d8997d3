/*
 * Checks the social SDK's session state: initialisation, the visibility callback and the
 * activation count, all of which a runtime reset must clear.
 */
#include "platform/services/SocialSdk.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "support/TestWorld.h"

namespace {

using Engine::SocialSdk;

class SocialSdkTest : public Engine::Testing::TestWorld {};

TEST_F(SocialSdkTest, InitialisationReportsItselfDoneAndKeepsTheVisibilityCallback) {
    std::vector<bool> shown;
    bool initializedInCallback = false;
    SocialSdk::NotifyVisibility(false);  // nobody listens yet
    // The first callback reads the flag from inside, so it must be set before the callback runs.
    SocialSdk::Init([&] { initializedInCallback = SocialSdk::IsInitialized(); }, [&](bool s) { shown.push_back(s); });

    EXPECT_TRUE(initializedInCallback);
    SocialSdk::NotifyVisibility(false);
    SocialSdk::NotifyVisibility(true);
    // The notification sent before Init is lost, not queued: only the two later ones arrive.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));

    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::ActivationCount(), 1);
}

TEST_F(SocialSdkTest, AResetForgetsTheSession) {
    SocialSdk::Init({}, [](bool) { FAIL() << "callback survived the reset"; });
    SocialSdk::ActivateApp();
    Engine::Runtime::Reset();

    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::ActivationCount(), 0);
    // With the callback forgotten, this must reach nobody.
    SocialSdk::NotifyVisibility(true);
}

}  // namespace
