/*
 * Checks how a screen glow and a text marker follow the gap between the runner and the lava behind
 * it. The test first pins GlowAlpha as a plain function of distance, then lets LavaWarning drive
 * both widgets frame by frame: blank in the menu, live during the race, and blank again while the
 * lava object is inactive.
 */
#include "game/race/LavaWarning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/race/GameManager.h"
#include "game/race/LavaWave.h"
#include "game/race/RaceWorld.h"
#include "platform/core/GameObject.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;

class LavaWarningTest : public RaceWorld {};

TEST_F(LavaWarningTest, TheGlowBrightensAsTheLavaClosesInAndTheMarkerReadsItsDistance) {
    EXPECT_FLOAT_EQ(LavaWarning::GlowAlpha(LavaWarning::kFarDistance + 5), 0.f);
    EXPECT_FLOAT_EQ(LavaWarning::GlowAlpha(0), LavaWarning::kFullAlpha);
    EXPECT_FLOAT_EQ(LavaWarning::GlowAlpha(-3), LavaWarning::kFullAlpha) << "the lava already on the runner";
    EXPECT_GT(LavaWarning::GlowAlpha(4), LavaWarning::GlowAlpha(16));

    MakeGenerator(BaseSettings());
    GameObject* player = MakePlayer({0, 0, -20});
    // Speed 0 takes the wave's own rolling out of the gap that is set by hand below.
    auto* lava = GameObject::Create("Lava")->AddComponent<LavaWave>(LavaWave::Settings{.speed = 0});
    manager->settings.lavaWave = lava;
    auto* glow = GameObject::Create("Glow")->AddComponent<Engine::UIImage>();
    auto* marker = GameObject::Create("Marker")->AddComponent<Engine::UIText>();
    GameObject::Create("Warning")->AddComponent<LavaWarning>(LavaWarning::Settings{lava, glow, marker});
    Step(3, kDt);
    EXPECT_FLOAT_EQ(glow->color.a, 0.f) << "no warning in the menu";
    EXPECT_EQ(marker->text, "");

    Touch();
    lava->GetTransform().SetPosition(player->GetTransform().Position() - Engine::Vector3{0, 0, 12});
    Step(1, kDt);
    // Measured after the step, because the runner may have moved during it and the gap need not be
    // exactly 12 any more.
    const float z = player->GetTransform().Position().z - lava->GetTransform().Position().z;
    EXPECT_FLOAT_EQ(glow->color.a, LavaWarning::GlowAlpha(z));
    EXPECT_GT(glow->color.a, 0.3f);
    EXPECT_EQ(marker->text, "LAVA " + std::to_string(static_cast<int>(std::round(z))) + " m");

    const auto expected = [&] {
        const float d = player->GetTransform().Position().z - lava->GetTransform().Position().z;
        return "LAVA " + std::to_string(static_cast<int>(std::round(d))) + " m";
    };
    // One frame may leave the rounded distance unchanged, so a marker rewritten just when its
    // number changes would keep this text.
    marker->text = "overwritten";
    Step(1, kDt);
    EXPECT_EQ(marker->text, expected()) << "the distance is shown again over whatever stood there";

    lava->GetGameObject().SetActive(false);  // a bonus level
    Step(1, kDt);
    EXPECT_FLOAT_EQ(glow->color.a, 0.f);
    EXPECT_EQ(marker->text, "");
    // The same trap after a blank: the number may equal the last one shown, yet it has to be
    // written again.
    lava->GetGameObject().SetActive(true);
    Step(1, kDt);
    EXPECT_EQ(marker->text, expected()) << "the distance is shown again after a pause in the chase";
}

}  // namespace
}  // namespace Tarvex::Testing
