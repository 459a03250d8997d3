/*
 * Walks agents over a small built track and checks where they go, with the navigation data,
 * obstacles, costly areas and physics changing around them. A test builds the surface's data,
 * creates an agent, gives it a destination and then runs frames, because agents move only as
 * frames pass. Walk records the extremes of x on the way, and the tests tell a detour from a
 * straight line by them. Two tests turn off updatePosition, so that the object's position is left
 * to something else and the agent is told of it through SetNextPosition. The closing test stands
 * apart and checks when two shortcut casts count as equal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationArea.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace Engine::Testing {
namespace {

/// A track of three 10 x 10 ground chunks along +z (x -5..5, z 0..30, top at y = 0) under a
/// navigation surface, plus a raised platform on the default layer that is not walkable.
class NavigationTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        track = GameObject::Create("Track");
        surface = track->AddComponent<NavigationSurface>();
        for (int i = 0; i < 3; ++i) {
            GameObject* chunk = GameObject::Create("Chunk", track->GetTransform());
            chunk->SetLayer(Layers::kGround);
            // The centres lie at z 5, 15 and 25, so the chunks touch and form one strip; a centre
            // half a unit below zero puts the top of a box of height 1 at y = 0.
            chunk->GetTransform().SetPosition({0, -0.5f, 5 + 10.f * i});
            chunk->AddComponent<BoxCollider>(BoxCollider::Settings{.size = {10, 1, 10}});
        }
        GameObject* platform = GameObject::Create("Platform", track->GetTransform());
        // It covers x 17..23 and z 12..18, which leaves a gap of 12 between it and the track's
        // edge at x = 5.
        platform->GetTransform().SetPosition({20, -0.5f, 15});
        platform->AddComponent<BoxCollider>(BoxCollider::Settings{.size = {6, 1, 6}});
    }

    // Settings passed in replace the default argument as a whole, so a caller that wants speed 5
    // and another option has to name both.
    NavigationAgent* Agent(Vector3 position, NavigationAgent::Settings settings = {.speed = 5}) {
        GameObject* g = GameObject::Create("Agent");
        g->GetTransform().SetPosition(position);
        return g->AddComponent<NavigationAgent>(settings);
    }

    /// Runs frames until the agent stands within `near` of `target` (at most `seconds`); records
    /// the smallest and largest x it passed.
    bool Walk(NavigationAgent& agent, Vector3 target, float seconds = 15, float near = 0.6f) {
        // Time is counted in frames of 1/60 s, so 15 seconds are about 900 steps. Arrival is
        // judged on x and z alone, and the extremes keep accumulating over several calls until the
        // test resets them.
        for (float t = 0; t < seconds; t += 1.f / 60) {
            Step();
            const Vector3 p = agent.NextPosition();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            if (glm::length(Vector2(p.x - target.x, p.z - target.z)) < near) return true;
        }
        return false;
    }

    GameObject* track = nullptr;
    NavigationSurface* surface = nullptr;
    // Starting values beyond any position on the track, so the first frame walked replaces both.
    float minX = 1e9f, maxX = -1e9f;
};

TEST_F(NavigationTest, AgentReachesItsDestinationOverTheBuiltTrack) {
    surface->BuildData();
    ASSERT_TRUE(surface->HasData());
    NavigationAgent* agent = Agent({0, 0, 2});
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({1, 0, 27}));
    Step();
    EXPECT_GT(agent->DesiredVelocity().z, 0.f);
    EXPECT_TRUE(Walk(*agent, {1, 0, 27}, 10));
    // It moved its object, standing on the ground.
    EXPECT_NEAR(agent->GetTransform().Position().z, 27, 0.7f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 0, 0.3f);
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
}

TEST_F(NavigationTest, ABackgroundBuildArrivesWhenFinishedAndASupersededOneNever) {
    surface->BuildDataInBackground();
    EXPECT_TRUE(surface->IsBuilding());
    NavigationAgent* agent = Agent({0, 0, 2});
    // Running frames must not take the result in, even if the worker is done. That keeps the
    // moment the data appears independent of thread timing: it is the call to FinishBuild.
    Step(3);
    // However long ago the worker finished, the data waits to be taken in.
    EXPECT_FALSE(surface->HasData());
    EXPECT_FALSE(agent->IsOnNavMesh());
    surface->FinishBuild();
    ASSERT_TRUE(surface->HasData());
    EXPECT_FALSE(surface->IsBuilding());
    EXPECT_TRUE(surface->HasPath({0, 0, 2}, {1, 0, 27}));
    // The agent was created before there was any data; it is checked after a frame, without being
    // created again.
    Step();
    EXPECT_TRUE(agent->IsOnNavMesh());

    surface->BuildDataInBackground();
    EXPECT_FALSE(surface->HasData()) << "the old data goes at once";
    // Clearing while the build is under way abandons it, so the FinishBuild that follows has
    // nothing to deliver.
    surface->ClearData();
    EXPECT_FALSE(surface->IsBuilding());
    surface->FinishBuild();
    EXPECT_FALSE(surface->HasData()) << "a cleared build never arrives";
    EXPECT_FALSE(surface->HasPath({0, 0, 2}, {1, 0, 27}));
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
}

TEST_F(NavigationTest, OnlyWalkableLayersUnderTheSurfaceBecomeData) {
    surface->BuildData();
    NavigationAgent* agent = Agent({0, 0, 2});
    EXPECT_FALSE(agent->SetDestination({20, 0, 15})) << "the platform is not on the ground layer";
    EXPECT_FALSE(Agent({20, 0, 15})->IsOnNavMesh());
    // New settings matter only to the next build, hence the second BuildData.
    surface->SetSettings({.layerMask = Layers::kAllLayers});
    surface->BuildData();
    // Success means that the point lies on the mesh, not that it can be reached: 12 units without
    // ground still separate the platform from the track.
    EXPECT_TRUE(agent->SetDestination({20, 0, 15}));
}

TEST_F(NavigationTest, SurfaceCanCollectTheWholeSceneInsteadOfItsChildren) {
    // This level is a root object of its own, not a child of the track, so collecting children
    // misses its chunk at x 35..45.
    GameObject* level = GameObject::Create("Level-1");
    GameObject* far = GameObject::Create("FarChunk", level->GetTransform());
    far->SetLayer(Layers::kGround);
    far->GetTransform().SetPosition({40, -0.5f, 5});
    far->AddComponent<BoxCollider>(BoxCollider::Settings{.size = {10, 1, 10}});
    surface->BuildData();
    EXPECT_FALSE(Agent({40, 0, 5})->IsOnNavMesh()) << "not under the surface";
    auto settings = surface->GetSettings();
    settings.collect = NavigationSurface::Settings::Collect::All;
    surface->SetSettings(settings);
    surface->BuildData();
    Step();
    // Looks up the agent that was created off the mesh above. It is the only object of that name
    // until the next line adds another.
    EXPECT_TRUE(GameObject::Find("Agent")->GetComponent<NavigationAgent>()->IsOnNavMesh());
    EXPECT_TRUE(Agent({0, 0, 2})->IsOnNavMesh());
}

TEST_F(NavigationTest, AgentsGoAroundAnEnabledObstacleAndThroughItOnceDisabled) {
    surface->BuildData();
    // A wall across the middle chunk leaving a gap at the left edge (x -5..-3).
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({1, 0.5f, 15});
    auto* obstacle = wall->AddComponent<NavigationObstacle>(NavigationObstacle::Settings{.size = {8, 2, 1}});
    NavigationAgent* agent = Agent({2, 0, 8});
    agent->SetDestination({2, 0, 22});
    ASSERT_TRUE(Walk(*agent, {2, 0, 22}));
    EXPECT_LT(minX, -2.5f) << "went through the gap";

    // The obstacle changes the mesh while the program runs, without a new BuildData; the frames
    // after it give the change time to take effect.
    obstacle->SetEnabled(false);
    Step(3);
    // The first walk left a minimum below -2.5, which would fail the check for a straight way
    // back.
    minX = 1e9f;
    agent->SetDestination({2, 0, 8});
    ASSERT_TRUE(Walk(*agent, {2, 0, 8}));
    EXPECT_GT(minX, 1.f) << "went straight back";

    obstacle->SetEnabled(true);
    Step(3);
    minX = 1e9f;
    agent->SetDestination({2, 0, 22});
    ASSERT_TRUE(Walk(*agent, {2, 0, 22}));
    EXPECT_LT(minX, -2.5f);
}

TEST_F(NavigationTest, AgentsKeepTheirRadiusOffAnObstacleAsOffAWall) {
    surface->BuildData();
    // The wall of x -3..5 at z 14.5..15.5 leaves a gap at the left edge; the agent comes from the
    // right and turns round the wall's end.
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({1, 0.5f, 15});
    wall->AddComponent<NavigationObstacle>(NavigationObstacle::Settings{.size = {8, 2, 1}});
    NavigationAgent* agent = Agent({4, 0, 8}, {.speed = 5, .radius = 0.5f});
    agent->SetDestination({4, 0, 22});
    float nearest = 1e9f;  // the agent's centre nearest the wall's end, along x, beside the wall
    for (float t = 0; t < 15; t += 1.f / 60) {
        Step();
        const Vector3 p = agent->NextPosition();
        // Only positions level with the wall's thickness, z 14.5..15.5, are measured. The distance
        // is positive to the left of the wall's end at x = -3: an agent at x = -3.6 is 0.6 away.
        if (std::abs(p.z - 15) < 0.5f) nearest = std::min(nearest, -3 - p.x);
        if (glm::length(Vector2(p.x - 4, p.z - 22)) < 0.6f) break;
    }
    // Without a single sample the value would still be 1e9 and would pass the next check for
    // nothing.
    ASSERT_LT(nearest, 1e9f) << "never went through the gap";
    // Within a rasterisation cell of its radius.
    EXPECT_GT(nearest, 0.5f - 0.2f) << "its side went into the wall";
}

TEST_F(NavigationTest, AgentsGoRoundCostlyGroundWhereTheWayRoundCostsLessAndOverItWhereNot) {
    struct Case {
        const char* name;
        float fromX, toX;  // the costly box across the middle chunk, z 12..18
        float cost;
        bool round;  // expected to keep left of it, through x -5..fromX
    };
    // With cost as a factor on distance, going straight from z 8 to 22 costs 8 + 6 * 10 = 68 over
    // dear ground and 8 + 6 * 1.2 = 15.2 over cheap ground. Going round the corner at x = -2 costs
    // about 5.7 + 6 + 5.7 = 17.4. So the agent goes round in the first case and straight on in the
    // third; in the second the box leaves no way round.
    const Case cases[] = {
        {"dear with a way round", -2, 5, 10, true},
        {"dear across the whole width", -5, 5, 10, false},
        {"cheap enough to cross", -2, 5, 1.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* mud = GameObject::Create("Mud", track->GetTransform());
        mud->GetTransform().SetPosition({(c.fromX + c.toX) / 2, 0, 15});
        // The area is in place before BuildData, so that the build sees it. It hangs under the
        // track, where the surface collects by default.
        mud->AddComponent<NavigationArea>(NavigationArea::Settings{.size = {c.toX - c.fromX, 0.5f, 6}, .cost = c.cost});
        surface->BuildData();
        NavigationAgent* agent = Agent({2, 0, 8});
        agent->SetDestination({2, 0, 22});
        minX = 1e9f;
        ASSERT_TRUE(Walk(*agent, {2, 0, 22}));
        if (c.round) EXPECT_LT(minX, c.fromX) << "crossed the costly ground";
        else EXPECT_GT(minX, 1.f) << "went round for nothing";
        GameObject::DestroyImmediate(&agent->GetGameObject());
        // The patch has to go before the next case, or its costly ground would be built in again
        // beneath the new one.
        GameObject::DestroyImmediate(mud);
    }
}

TEST_F(NavigationTest, NextPositionResetsWhereTheAgentPlansFrom) {
    surface->BuildData();
    NavigationAgent* agent = Agent({0, 0, 2}, {.speed = 5, .updatePosition = false});
    agent->SetDestination({0, 0, 27});
    // Half a second at speed 5 covers at most 2.5 units from z = 2; asking for more than 3 leaves
    // room for speeding up.
    Step(30);
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(0, 0, 2)) << "the agent leaves its object alone";
    EXPECT_GT(agent->NextPosition().z, 3.f);

    // Physics put the body elsewhere: a short way off, and a jump to the other end of the track.
    for (Vector3 body : {Vector3(-3, 0, 5), Vector3(4, 0, 25)}) {
        SCOPED_TRACE(body.z);
        agent->SetNextPosition(body);
        EXPECT_NEAR(glm::length(Vector2(agent->NextPosition().x - body.x, agent->NextPosition().z - body.z)), 0, 0.05f);
        // The plan is given some frames to turn from the new place. A dot product above 0.9
        // between unit vectors allows about 25 degrees off the straight line to the target.
        Step(10);
        const Vector3 toTarget = glm::normalize(Vector3(0, 0, 27) - agent->NextPosition());
        EXPECT_GT(glm::dot(glm::normalize(agent->DesiredVelocity()), toTarget), 0.9f)
            << "heads for the target from there";
    }
}

TEST_F(NavigationTest, WithoutDataAgentsStandStillWithoutErrors) {
    NavigationAgent* agent = Agent({0, 0, 2});
    EXPECT_FALSE(agent->IsOnNavMesh());
    // The call returns false without data, yet the destination is remembered: the walk further
    // down reaches it without a second SetDestination.
    EXPECT_FALSE(agent->SetDestination({0, 0, 27}));
    Step(30);
    EXPECT_EQ(agent->Velocity(), Vector3(0));
    EXPECT_EQ(agent->DesiredVelocity(), Vector3(0));
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(0, 0, 2));
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
    EXPECT_TRUE(LinesOf(LogType::Warning).empty());

    // Data built later takes the agent, which then heads for the destination it was given.
    surface->BuildData();
    EXPECT_TRUE(Walk(*agent, {0, 0, 27}, 10));

    // Cleared again, it stops where it is.
    surface->ClearData();
    const Vector3 stop = agent->GetTransform().Position();
    Step(30);
    EXPECT_EQ(agent->GetTransform().Position(), stop);
    EXPECT_EQ(agent->Velocity(), Vector3(0));
}

TEST_F(NavigationTest, DisabledOrDestroyedAgentsLeaveAndSpeedIsLive) {
    surface->BuildData();
    NavigationAgent* agent = Agent({0, 0, 2});
    agent->SetDestination({0, 0, 27});
    // Set after the destination, to show that an agent already under way takes the new speed.
    agent->SetSpeed(2);
    // A second and a half is enough to settle at speed 2, and at most 3 units of the 25 are
    // covered, so the agent is not yet slowing down to arrive.
    Step(90);
    EXPECT_NEAR(glm::length(agent->Velocity()), 2, 0.1f);
    EXPECT_FLOAT_EQ(agent->Speed(), 2);

    agent->SetEnabled(false);
    // Leaving and rejoining the mesh happen within SetEnabled itself; no frame runs before either
    // check.
    EXPECT_FALSE(agent->IsOnNavMesh());
    const Vector3 stop = agent->GetTransform().Position();
    Step(10);
    EXPECT_EQ(agent->GetTransform().Position(), stop);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The destination is given anew after the agent is enabled again, so nothing here relies on
    // the old one outlasting the disabled time.
    EXPECT_TRUE(agent->SetDestination({0, 0, 27}));
    Step(10);
    EXPECT_GT(agent->GetTransform().Position().z, stop.z);

    // Sixty-four agents fit on one surface; a destroyed one frees its place.
    GameObject::DestroyImmediate(&agent->GetGameObject());
    std::vector<NavigationAgent*> crowd;
    // At 0.12 apart the row runs from x = -4 to -4 + 63 * 0.12 = 3.56, so each agent starts over
    // the track.
    for (int i = 0; i < 64; ++i) crowd.push_back(Agent({-4.f + 0.12f * static_cast<float>(i), 0, 10}));
    for (NavigationAgent* a : crowd) EXPECT_TRUE(a->IsOnNavMesh());
    // The sixty-fifth is refused with a warning, not an error, and the count below expects that to
    // be the single warning of the whole test.
    EXPECT_FALSE(Agent({0, 0, 20})->IsOnNavMesh());
    EXPECT_EQ(LinesOf(LogType::Warning).size(), 1u);
}

/// Drives a body the way a bot does: the agent plans, the body moves with the agent's horizontal
/// velocity, and the agent is told where the body went.
class PhysicsDriven : public Component {
    ENGINE_COMPONENT(PhysicsDriven)
public:
    void OnFrame() override {
        auto* agent = GetComponent<NavigationAgent>();
        auto* body = GetComponent<Rigidbody>();
        const Vector3 v = agent->Velocity();
        // The vertical speed stays the body's own, so gravity and the ground go on acting; the
        // agent decides only x and z.
        body->SetVelocity({v.x, body->Velocity().y, v.z});
    }
    // Reports where the body really ended up. A collision can stop it short of what the agent
    // planned, and without this the agent would plan on from a place the body never reached.
    void OnAfterFrame() override { GetComponent<NavigationAgent>()->SetNextPosition(GetTransform().Position()); }
};

TEST_F(NavigationTest, PhysicsDrivenAgentFollowsItsPlanAroundAnObstacle) {
    surface->BuildData();
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({1, 0.5f, 15});
    wall->AddComponent<NavigationObstacle>(NavigationObstacle::Settings{.size = {8, 2, 1}});
    // The obstacle shapes the agent's plan and the collider stops the body. Both have the same
    // size, so the planned gap is also the physical one.
    wall->AddComponent<BoxCollider>(BoxCollider::Settings{.size = {8, 2, 1}});
    GameObject* bot = GameObject::Create("Bot");
    bot->GetTransform().SetPosition({2, 0, 8});
    bot->AddComponent<CapsuleCollider>(CapsuleCollider::Settings{.center = {0, 1, 0}, .radius = 0.4f});
    // Frozen rotation keeps the capsule upright when it brushes against the wall.
    bot->AddComponent<Rigidbody>(Rigidbody::Settings{.constraints = RigidbodyConstraints::FreezeRotation});
    // With updatePosition off, the body alone moves the object; otherwise agent and physics would
    // both write its position.
    auto* agent = bot->AddComponent<NavigationAgent>(NavigationAgent::Settings{.speed = 5, .updatePosition = false});
    bot->AddComponent<PhysicsDriven>();
    agent->SetDestination({2, 0, 22});
    bool arrived = false;
    for (int frame = 0; frame < 900 && !arrived; ++frame) {
        Step();
        const Vector3 p = bot->GetTransform().Position();
        minX = std::min(minX, p.x);
        arrived = glm::length(Vector2(p.x - 2, p.z - 22)) < 0.8f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_LT(minX, -2.f) << "the body took the gap";
    EXPECT_NEAR(bot->GetTransform().Position().y, 0, 0.1f);
}

TEST(ShortcutCastTest, OnlyTheVerySameInputsOnTheSameMeshCountAsTheSameCast) {
    using NavigationDetail::ShortcutCast;
    // The parts are the start polygon, then seven floats, then a number that differs once the mesh
    // is rebuilt. The cases below show the floats as the position, the corner and, last, the
    // range.
    const ShortcutCast cast{7, {1, 0, 2, 3, 0, 9, 15}, 4};
    struct Case {
        const char* name;
        ShortcutCast other;
        bool same;
    };
    const Case cases[] = {
        {"the same", cast, true},
        {"another start polygon", {8, cast.points, 4}, false},
        {"the mesh rebuilt since", {7, cast.points, 5}, false},
        {"moved by the least step a float takes", {7, {std::nextafter(1.f, 2.f), 0, 2, 3, 0, 9, 15}, 4}, false},
        {"another corner", {7, {1, 0, 2, 3, 0, 9.5f, 15}, 4}, false},
        {"another range", {7, {1, 0, 2, 3, 0, 9, 14}, 4}, false},
        // Equal as numbers, yet a ray drawn from either may not end alike.
        {"minus zero for zero", {7, {1, -0.f, 2, 3, 0, 9, 15}, 4}, false},
    };
    // An ordinary float comparison would call 0 and -0 equal and fail the last case, so equality
    // has to look at the bits of the floats.
    for (const Case& c : cases) EXPECT_EQ(c.other == cast, c.same) << c.name;
}

}  // namespace
}  // namespace Engine::Testing
