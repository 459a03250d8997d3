/*
 * Checks the lava wave that chases the runners: how it rolls, keeps up with the player, follows
 * the ground, kills on contact and resets. MakeLava and MakeGround place waves and ground columns
 * in the runner world, and the tests then set the game state and step fixed frames. The wave rolls
 * during gameplay but its trigger kills in the menu as well, so the state matters for movement and
 * not for contact.
 */
#include "game/race/LavaWave.h"

#include <gtest/gtest.h>

#include "game/racers/RagdollController.h"
#include "game/racers/RunnerWorld.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// The runner world's ground spans x -10..10 with its top at y 0; columns further out carry their
// own ground (or none) for the height-follow cases.
class LavaWaveTest : public RunnerWorld {
protected:
    /// A lava wave with a trigger volume and its ray point 1 unit above its origin.
    LavaWave* MakeLava(Vector3 position, float speed, float offsetToPlayer = 1000) {
        GameObject* go = GameObject::Create("Lava");
        go->GetTransform().SetPosition(position);
        // Ten units wide, the volume reaches 5 to either side of the wave, so a runner moved to x
        // 2 or -2 at the wave's z stands inside it.
        go->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {10, 2, 2}, .isTrigger = true});
        GameObject* point = GameObject::Create("RaycastPoint", go->GetTransform());
        point->GetTransform().SetLocalPosition({0, 1, 0});
        // With raycastOffset 0 the wave settles with its ray point 1 above the ground, which puts
        // its origin level with the ground's top.
        return go->AddComponent<LavaWave>(LavaWave::Settings{.speed = speed,
                                                             .offsetToPlayer = offsetToPlayer,
                                                             .raycastPoint = &point->GetTransform(),
                                                             .raycastOffset = 0});
    }
    GameObject* MakeGround(Vector3 top, const char* tag = "Untagged") {
        GameObject* g = GameObject::Create("Column");
        g->SetLayer(Engine::Layers::kGround);
        g->SetTag(tag);
        // The argument names the top face, while the transform is the centre of a box 1 high: a
        // top at y 0 needs a centre at y -0.5.
        g->GetTransform().SetPosition(top - Vector3(0, 0.5f, 0));
        g->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {10, 1, 50}});
        return g;
    }
    static Vector3 At(const LavaWave& lava) { return lava.GetTransform().Position(); }
};

TEST_F(LavaWaveTest, RollsAtItsSpeedWhileThePlayerIsClose) {
    MakePlayer({0, 0, 3});
    // With the player at z 3 and an offset of 10 the wave may lag back to z -7, so starting at 0
    // it moves by its speed alone.
    LavaWave* lava = MakeLava({0, 0, 0}, 5, 10);
    SetState(GameState::Gameplay);
    const float start = At(*lava).z;
    Step(5, kDt);
    EXPECT_NEAR(At(*lava).z - start, 0.5f, 1e-4f) << "0.1 per 0.02 s step";
    EXPECT_NEAR(At(*lava).y, 0, 1e-4f) << "already at its height over the ground";
}

TEST_F(LavaWaveTest, NeverTrailsThePlayerByMoreThanTheOffset) {
    GameObject* player = MakePlayer({0, 0, 50});
    // The player is 50 ahead and the allowed lag is 10, so the first step has to bring the wave to
    // z 40. Rolling alone would add 0.1.
    LavaWave* lava = MakeLava({0, 0, 0}, 5, 10);
    SetState(GameState::Gameplay);
    for (int i = 0; i < 5; ++i) {
        Step(1, kDt);
        EXPECT_GE(At(*lava).z, 40.f - 1e-4f);
        EXPECT_NEAR(At(*lava).z, player->GetTransform().Position().z - 10, 0.25f) << "pulled up at once";
    }
}

TEST_F(LavaWaveTest, KeepsItsRayPointAboveTheGroundButNotAboveRocksOrGaps) {
    MakePlayer({0, 0, 0});
    struct Case {
        const char* name;
        float x;
        const char* groundTag;  // null: no ground under the lava
        float expectedY;
    };
    // The waves start at y 2 with their ray points at y 3. Plain ground at y 0 pulls the wave down
    // by 2, while a rock or a missing column leaves it at 2. The columns are 10 wide and 20 apart,
    // so no ray meets a neighbour's ground.
    const Case cases[] = {{"ground 3 below", 40, "Untagged", 0}, {"rock", 60, "Rock", 2}, {"gap", 80, nullptr, 2}};
    std::vector<LavaWave*> lavas;
    for (const Case& c : cases) {
        if (c.groundTag) MakeGround({c.x, 0, 0}, c.groundTag);
        // Speed 0 together with the default offset of 1000 leaves the height as the one thing that
        // can change.
        lavas.push_back(MakeLava({c.x, 2, 0}, 0));
    }
    SetState(GameState::Gameplay);
    Step(1, kDt);
    for (std::size_t i = 0; i < lavas.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(At(*lavas[i]).y, cases[i].expectedY, 1e-4f);
        EXPECT_NEAR(lavas[i]->GetHeightOffset(), 0, 1e-4f) << "settled after one step";
    }
}

TEST_F(LavaWaveTest, OutsideARaceItStandsStillButStillKills) {
    GameObject* player = MakePlayer({0, 0, 20});
    GameObject* bot = MakeRunner("Bot", {5, 0, 20});
    LavaWave* lava = MakeLava({0, 0, 0}, 5);
    Step(1, kDt);
    ASSERT_EQ(manager->CurrentGameState(), GameState::InMenu);
    // During a race ten steps at speed 5 would carry the wave 1 unit forward.
    Step(10, kDt);
    EXPECT_EQ(At(*lava).z, 0.f);
    bot->GetTransform().SetPosition({2, 0, 0});
    Step(2, kDt);
    EXPECT_TRUE(bot->GetComponent<RagdollController>()->IsActive()) << "the bot died";
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    // The player goes in last, because its death changes the game state that the bot's check
    // relies on.
    player->GetTransform().SetPosition({-2, 0, 0});
    Step(2, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Lose) << "the player's death loses the level";
}

TEST_F(LavaWaveTest, ARunnerKnockedDownWhenItPassesOverDiesAndStaysDown) {
    MakePlayer({0, 0, 40});
    GameObject* bot = MakeRunner("Bot", {2, 0, 20});
    LavaWave* lava = MakeLava({0, 0, 0}, 5);
    Step(2, kDt);
    Person(*bot).FallDown();
    Step(2, kDt);
    ASSERT_TRUE(Person(*bot).IsFallen());
    // Only the limbs touch anything while the runner is down.
    lava->GetTransform().SetPosition({0, 0, 20});
    Step(2, kDt);
    EXPECT_TRUE(Person(*bot).IsDead());
    // The wave is taken away again so that the ragdoll found later comes from the death and not
    // from lasting contact.
    lava->GetTransform().SetPosition({0, 0, 0});
    StepSeconds(2.5f, kDt);
    EXPECT_FALSE(Person(*bot).IsFallen()) << "the knock-down is over";
    EXPECT_TRUE(bot->GetComponent<RagdollController>()->IsActive()) << "but the lava killed it: it does not get up";
}

TEST_F(LavaWaveTest, SwitchedOffItNeitherMovesNorKills) {
    MakePlayer({0, 0, 30});
    GameObject* bot = MakeRunner("Bot", {5, 0, 20});
    LavaWave* lava = MakeLava({0, 0, 0}, 5);
    manager->settings.lavaWave = lava;
    SetState(GameState::Gameplay);
    // The manager reaches the wave through settings.lavaWave, so it has to be assigned before this
    // call.
    manager->SetActiveLava(false);
    bot->GetTransform().SetPosition({2, 0, 0});
    Step(10, kDt);
    EXPECT_EQ(At(*lava).z, 0.f);
    EXPECT_FALSE(bot->GetComponent<RagdollController>()->IsActive());
}

TEST_F(LavaWaveTest, ResetReturnsToTheFirstFramePositionAndDoesNothingBeforeIt) {
    MakePlayer({0, 0, 5});
    LavaWave* lava = MakeLava({0, 0, 2}, 5);
    // No frame has run, so there is no recorded start position to return to yet, and the wave must
    // stay where it was placed.
    lava->ResetLava();
    EXPECT_EQ(At(*lava), Vector3(0, 0, 2)) << "not sent to the origin before its first frame";
    SetState(GameState::Gameplay);
    // Ten steps at 0.1 take the wave from z 2 to about z 3, far enough for the second reset to
    // show.
    Step(10, kDt);
    ASSERT_GT(At(*lava).z, 2.5f);
    lava->ResetLava();
    EXPECT_EQ(At(*lava), Vector3(0, 0, 2));
}

}  // namespace
}  // namespace Tarvex::Testing
