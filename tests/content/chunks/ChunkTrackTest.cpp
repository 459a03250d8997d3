/*
 * Checks that track chunks work as ground, both for physics and for navigation. Some tests lay
 * chunks end to end and probe the floor with downward rays, or bake a navigation surface over the
 * row and send agents along it; others use a bare floor with one speed zone, or a single chunk
 * with capsules dropped on it. The navigation tests keep one order: build the geometry under a
 * level object, bake, add the agents, step once, then set destinations. Scenes built inside a loop
 * are destroyed before the next round.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ChunkFixture.h"
#include "content/chunks/ChunkDefinitions.h"
#include "content/chunks/ChunkElementBuilder.h"
#include "content/runner/RunnerSkeleton.h"
#include "game/track/HammerObstacle.h"
#include "game/track/PointsArea.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace Tarvex::Content::Testing {
namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr float kGroundTop = ChunkDefinitions::kGroundTop;

class ChunkTrackTest : public ChunkFixture {
protected:
    /// The walkable surface under (x, z), searched from high above; false when there is none.
    static bool SurfaceAt(float x, float z, Engine::RaycastHit& hit) {
        // The ray starts at y 50 and is 100 long, so it finds ground down to y -50. The mask
        // limits it to the Ground layer, and what it meets first is the topmost such surface.
        return Engine::Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100, Engine::Layers::GetMask({"Ground"}));
    }
};

TEST_F(ChunkTrackTest, ChunksInARowMeetFlushWithNoGapInTheGround) {
    std::vector<std::string> names = RaceRow(ChunkLibrary::RegularNames());
    const auto bonus = ChunkLibrary::BonusNames();
    // The bonus chunks are put after the race row, so their joins are measured in the same pass as
    // the others.
    names.insert(names.end(), bonus.begin(), bonus.end());
    const std::vector<ChunkArea*> row = Row(names);
    Step();
    for (std::size_t i = 1; i < row.size(); ++i) {
        SCOPED_TRACE(row[i - 1]->TypeAsString() + " | " + row[i]->TypeAsString());
        // A chunk's position is the middle of its length, so its near edge lies half a length
        // before it. A chunk 20 long at z 30 has its seam at z 20, and the chunk before it must
        // end there to within a thousandth of a unit.
        const float seam = row[i]->GetTransform().Position().z - row[i]->Size().z / 2;
        EXPECT_NEAR(row[i - 1]->GetTransform().Position().z + row[i - 1]->Size().z / 2, seam, 1e-3f);
        // Level floor on both sides of the join, all the way across.
        for (float x : {-4.75f, -2.f, 0.f, 2.f, 4.75f})
            for (float z : {seam - 0.05f, seam + 0.05f}) {
                // Ten rays are cast at each seam, five across the lane on either side, 0.05 from
                // the join. A miss ends the test at once, because `hit` would hold no point to
                // compare.
                Engine::RaycastHit hit;
                ASSERT_TRUE(SurfaceAt(x, z, hit)) << x << ", " << z;
                EXPECT_NEAR(hit.point.y, kGroundTop, 0.01f) << x << ", " << z;
            }
    }
    // Nowhere along the row does the lane open onto nothing, and nothing dips below the floor.
    const float end = row.back()->GetTransform().Position().z + row.back()->Size().z / 2;
    // The scan starts just inside the first chunk's near edge and moves on by 0.25, so a hole
    // shorter than that along the track can fall between two rays. Only a lower limit is checked
    // here, which lets ground that rises above the floor pass.
    for (float z = row.front()->GetTransform().Position().z - row.front()->Size().z / 2 + 0.05f; z < end; z += 0.25f)
        for (float x : {-4.75f, 0.f, 4.75f}) {
            Engine::RaycastHit hit;
            ASSERT_TRUE(SurfaceAt(x, z, hit)) << x << ", " << z;
            EXPECT_GE(hit.point.y, kGroundTop - 0.01f) << x << ", " << z;
        }
}

TEST_F(ChunkTrackTest, BotsReachTheFinishDestinationsOverEveryChunk) {
    struct Case {
        const char* label;
        std::vector<std::string> middle;
    };
    for (const Case& c : {Case{"regular", ChunkLibrary::RegularNames()}, Case{"bonus", ChunkLibrary::BonusNames()}}) {
        SCOPED_TRACE(c.label);
        GameObject* level = GameObject::Create("Level");
        auto* surface = level->AddComponent<Engine::NavigationSurface>();
        // The row is laid under the level before the surface is baked, and the bots are added
        // after the bake, so they are not part of what it was built from.
        const std::vector<ChunkArea*> row = Row(RaceRow(c.middle), &level->GetTransform());
        surface->BuildData();
        ASSERT_TRUE(surface->HasData());

        const auto& starts = row.front()->GetGameObject().GetComponent<PointsArea>()->AISpawnPoints();
        // The finish chunk's spawn points serve as destinations. They are shared out in turn when
        // there are more bots than points: with three targets, bot 3 heads for target 0 again.
        const auto& targets = row.back()->GetGameObject().GetComponent<PointsArea>()->AISpawnPoints();
        std::vector<Engine::NavigationAgent*> agents;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            GameObject* bot = GameObject::Create("Bot", level->GetTransform());
            bot->GetTransform().SetPosition(starts[i]->Position());
            agents.push_back(bot->AddComponent<Engine::NavigationAgent>(
                Engine::NavigationAgent::Settings{.speed = 10, .acceleration = 20, .radius = 0.5f}));
        }
        Step();
        for (std::size_t i = 0; i < agents.size(); ++i)
            ASSERT_TRUE(agents[i]->SetDestination(targets[i % targets.size()]->Position())) << i;

        // Distance is measured on the ground plane only, so a difference in height between the
        // agent and the point does not count against arrival.
        const auto arrived = [&](std::size_t i) {
            const Vector3 p = agents[i]->NextPosition(), t = targets[i % targets.size()]->Position();
            return glm::length(Engine::Vector2(p.x - t.x, p.z - t.z)) < 0.6f;
        };
        const auto allArrived = [&] {
            for (std::size_t i = 0; i < agents.size(); ++i)
                if (!arrived(i)) return false;
            return true;
        };
        // Gives the bots up to 60 simulated seconds, about 1800 steps, and stops as soon as all of
        // them are there. Running out of time is not a failure in itself; the loop below then
        // names each bot that got stuck and where.
        for (float t = 0; t < 60 && !allArrived(); t += 1.f / 30) Step(1, 1.f / 30);
        for (std::size_t i = 0; i < agents.size(); ++i)
            EXPECT_TRUE(arrived(i)) << "bot " << i << " stuck at z " << agents[i]->NextPosition().z;
        // The bots were created under the level and go with it, so the second case starts with a
        // row, a surface and agents of its own.
        GameObject::DestroyImmediate(level);
        Step();
    }
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

TEST_F(ChunkTrackTest, BotsKeepOffTheFloorAHammerSlamsOntoAndTakeTheWayRound) {
    GameObject* level = GameObject::Create("Level");
    auto* surface = level->AddComponent<Engine::NavigationSurface>();
    const std::vector<ChunkArea*> row =
        Row(RaceRow({"Chunks/Slalom", "Chunks/Maze", "Chunks/HighRamp"}), &level->GetTransform());
    surface->BuildData();
    ASSERT_TRUE(surface->HasData());
    // Where each hammer lands: from its rail across the track, its head's width along it.
    struct Strip {
        float z, fromX, toX;
    };
    std::vector<Strip> strips;
    for (const ChunkArea* chunk : row)
        for (const HammerObstacle* hammer : chunk->GetGameObject().GetComponentsInChildren<HammerObstacle>()) {
            // The strip runs from the rail 4.2 units towards the middle of the track. A rail at x
            // 5 gives 0.8 to 5, and one at x -5 gives -5 to -0.8; the min and max keep `fromX`
            // below `toX` on both sides.
            const Vector3 rail = hammer->GetTransform().Position();
            const float inner = rail.x - (rail.x > 0 ? 4.2f : -4.2f);
            strips.push_back({rail.z, std::min(rail.x, inner), std::max(rail.x, inner)});
        }
    // Without this count, a row that yielded no hammers would let the checks under them pass with
    // nothing tested.
    ASSERT_EQ(strips.size(), 3u);

    const auto& starts = row.front()->GetGameObject().GetComponent<PointsArea>()->AISpawnPoints();
    // All the bots make for this one point, so they crowd round it; arrival is counted within 1.5
    // units here, where the test with separate targets asks for 0.6.
    const Vector3 target = row.back()->GetGameObject().GetComponent<PointsArea>()->AISpawnPoints().front()->Position();
    std::vector<Engine::NavigationAgent*> agents;
    for (const auto& start : starts) {
        GameObject* bot = GameObject::Create("Bot", level->GetTransform());
        bot->GetTransform().SetPosition(start->Position());
        agents.push_back(bot->AddComponent<Engine::NavigationAgent>(
            Engine::NavigationAgent::Settings{.speed = 8, .acceleration = 40, .radius = 0.35f}));
    }
    Step();
    for (Engine::NavigationAgent* agent : agents) ASSERT_TRUE(agent->SetDestination(target));
    std::vector<bool> arrived(agents.size(), false);
    // The loop runs the full 40 s with no early exit, so bots that have arrived are still watched
    // for straying under a hammer.
    for (float t = 0; t < 40; t += 1.f / 30) {
        Step(1, 1.f / 30);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            // The agent's radius of 0.35 is added on every side, so its edge is tested and not
            // just its centre. For a strip from x 0.8 to 5, a centre between 0.45 and 5.35 that is
            // less than 0.95 from the hammer's z fails the test.
            const Vector3 p = agents[i]->NextPosition();
            for (const Strip& s : strips)
                ASSERT_FALSE(std::abs(p.z - s.z) < 0.6f + 0.35f && p.x > s.fromX - 0.35f && p.x < s.toX + 0.35f)
                    << "bot " << i << " under the hammer at z " << s.z << ", x " << p.x;
            // Arrival is remembered once reached, so a bot pushed away from the target afterwards
            // still counts.
            arrived[i] = arrived[i] || glm::length(Engine::Vector2(p.x - target.x, p.z - target.z)) < 1.5f;
        }
    }
    for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_TRUE(arrived[i]) << "bot " << i << " found no way round";
}

TEST_F(ChunkTrackTest, BotsGoRoundASlowingPatchWhereThereIsAWayRound) {
    struct Case {
        const char* name;
        SpeedZone zone;
        bool round;  // expected to pass left of the zone, through x -5.2..-2.5
    };
    // The first zone is 8 wide around x 1.5, so it covers -2.5 to 5.5 and leaves a lane on its
    // left. The second is 11 wide around 0 and leaves none. The third has the first one's shape
    // but a positive speed change, which shows that the detour comes from the slowing and not from
    // the zone being there.
    const Case cases[] = {
        {"mud with a way round", {1.5f, 20, {8, 6}, -4}, true},
        {"mud from rail to rail", {0, 20, {11, 6}, -4}, false},
        {"a boost is no detour", {1.5f, 20, {8, 6}, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* level = GameObject::Create("Level");
        GameObject* floor = GameObject::Create("Floor", level->GetTransform());
        floor->SetLayer(Engine::Layers::kGround);
        // The box is centred at half its height, which puts its top at `kGroundTop` and its
        // underside at 0. Along z it reaches from 0 to 40.
        floor->GetTransform().SetPosition({0, kGroundTop / 2, 20});
        floor->AddComponent<Engine::BoxCollider>(
            Engine::BoxCollider::Settings{.size = {2 * ChunkDefinitions::kInnerHalfWidth, kGroundTop, 40}});
        GameObject* zones = GameObject::Create("Zones", level->GetTransform());
        ChunkElementBuilder::Build(c.zone, zones->GetTransform());
        auto* surface = level->AddComponent<Engine::NavigationSurface>();
        surface->BuildData();
        ASSERT_TRUE(surface->HasData());
        GameObject* bot = GameObject::Create("Bot", level->GetTransform());
        // Start and target share x 1.5, and the zone lies between them from z 17 to 23, so the
        // straight path leads through its middle.
        bot->GetTransform().SetPosition({1.5f, kGroundTop, 10});
        auto* agent = bot->AddComponent<Engine::NavigationAgent>(
            Engine::NavigationAgent::Settings{.speed = 8, .acceleration = 40, .radius = 0.35f});
        Step();
        const Vector3 target{1.5f, kGroundTop, 30};
        ASSERT_TRUE(agent->SetDestination(target));
        float minX = 1e9f;
        bool arrived = false;
        for (float t = 0; t < 10 && !arrived; t += 1.f / 30) {
            Step(1, 1.f / 30);
            const Vector3 p = agent->NextPosition();
            minX = std::min(minX, p.x);
            arrived = glm::length(Engine::Vector2(p.x - target.x, p.z - target.z)) < 0.6f;
        }
        EXPECT_TRUE(arrived);
        // A bot that goes round must get left of -2.5, the mud's left edge. One that should run
        // straight must stay within one unit of its line at x 1.5. A path that drifts to a point
        // between the two limits fails in either case.
        if (c.round) EXPECT_LT(minX, -2.5f) << "ran through the mud";
        else EXPECT_GT(minX, 0.5f) << "went round for nothing";
        GameObject::DestroyImmediate(level);
        Step();
    }
}

TEST_F(ChunkTrackTest, ARunnerDroppedOnAnyChunksGroundComesToRestOnIt) {
    for (const std::string& name : ChunkLibrary::TemplateNames()) {
        SCOPED_TRACE(name);
        ChunkArea& chunk = Copy(name);
        Step();
        // Flat floor across the near and far ends and along the middle, wherever the middle is floor.
        std::vector<std::pair<Engine::Rigidbody*, float>> runners;
        // The end probes are one unit inside the chunk's edges, clear of the place where its
        // ground stops.
        const float half = chunk.Size().z / 2 - 1;
        for (float z : {-half, 0.f, half})
            for (float x : {-3.5f, 0.f, 3.5f}) {
                Engine::RaycastHit hit;
                ASSERT_TRUE(SurfaceAt(x, z, hit));
                // Other objects on the Ground layer can be what the ray meets first. Such spots
                // are skipped, as this test is about resting on the chunk's own floor.
                if (hit.gameObject->Name() != "Ground") continue;
                GameObject* runner = GameObject::Create("Runner");
                // The runner's origin is at its feet, since the capsule's centre is raised by half
                // its height. It therefore drops one unit, and at rest its y must equal the height
                // the ray found.
                runner->GetTransform().SetPosition(hit.point + Vector3(0, 1, 0));
                runner->AddComponent<Engine::CapsuleCollider>(
                    Engine::CapsuleCollider::Settings{.center = {0, RunnerSkeleton::kCapsuleHeight / 2, 0},
                                                      .radius = RunnerSkeleton::kCapsuleRadius,
                                                      .height = RunnerSkeleton::kCapsuleHeight});
                runners.emplace_back(runner->AddComponent<Engine::Rigidbody>(Engine::Rigidbody::Settings{
                                         .mass = 60, .constraints = Engine::RigidbodyConstraints::FreezeRotation}),
                                     hit.point.y);
            }
        // Three spots at each end make six, which have to be floor on every chunk; the three in
        // the middle count only where they are floor too.
        ASSERT_GE(runners.size(), 6u) << "both ends are floor";
        StepSeconds(2);
        for (const auto& [body, floor] : runners) {
            EXPECT_NEAR(body->GetTransform().Position().y, floor, 0.05f);
            EXPECT_LT(glm::length(body->Velocity()), 0.05f);
        }
        // The runners are not children of the chunk, so they are destroyed by hand before it, and
        // the next template is tried without them.
        for (const auto& [body, floor] : runners) GameObject::DestroyImmediate(&body->GetGameObject());
        GameObject::DestroyImmediate(&chunk.GetGameObject());
    }
}

}  // namespace
}  // namespace Tarvex::Content::Testing
