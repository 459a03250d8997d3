#include "platform/navigation/NavigationCorridor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "support/TestWorld.h"

namespace Engine::Testing {
namespace {
using NavigationDetail::kAgentReach;
using NavigationDetail::kCorridorPolys;
using NavigationDetail::MoveCorridor;
using NavigationDetail::NavigationData;
using NavigationDetail::TakeShortcut;

/// A flat track of two 10 x 10 chunks along +z (x -5..5, z 0..20, top at y = 0), and apart from
/// it a ramp rising along +z, so that polygons differ in height inside, and a flat platform
/// higher up.
class NavigationCorridorTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject* track = GameObject::Create("Track");
        auto box = [&](Vector3 at, Quaternion rotation) {
            GameObject* g = GameObject::Create("Chunk", track->GetTransform());
            g->SetLayer(Layers::kGround);
            g->GetTransform().SetPosition(at);
            g->GetTransform().SetRotation(rotation);
            g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = {10, 1, 10}});
        };
        box({0, -0.5f, 5}, Quaternion(1, 0, 0, 0));
        box({0, -0.5f, 15}, Quaternion(1, 0, 0, 0));
        box({20, 0.5f, 10}, Math::EulerAbout(0, -12));
        box({-20, 1.3f, 10}, Quaternion(1, 0, 0, 0));
        soup = NavigationDetail::CollectWalkable(*track, 1u << Layers::kGround);
    }

    std::unique_ptr<NavigationData> Build() {
        std::string error;
        // Small tiles, so that a corridor crosses many polygons.
        std::unique_ptr<NavigationData> data = NavigationData::Build(soup, {.tileSize = 16}, error);
        EXPECT_TRUE(data) << error;
        return data;
    }

    /// A crowd agent's corridor: planned from the mesh point nearest `from` to the one nearest `to`.
    static void Plan(NavigationData& data, dtPathCorridor& corridor, Vector3 from, Vector3 to) {
        dtPolyRef start = 0, end = 0;
        Vector3 onStart, onEnd;
        ASSERT_TRUE(data.Nearest(from, kAgentReach, start, onStart));
        ASSERT_TRUE(data.Nearest(to, kAgentReach, end, onEnd));
        std::vector<dtPolyRef> path(kCorridorPolys);
        int count = 0;
        ASSERT_TRUE(dtStatusSucceed(data.Query().findPath(start, end, &onStart.x, &onEnd.x, &data.Filter(), path.data(),
                                                          &count, kCorridorPolys)));
        ASSERT_TRUE(corridor.init(kCorridorPolys));
        corridor.reset(start, &onStart.x);
        corridor.setCorridor(&onEnd.x, path.data(), count);
    }

    static void Copy(const dtPathCorridor& from, dtPathCorridor& to) {
        ASSERT_TRUE(to.init(kCorridorPolys));
        to.reset(from.getFirstPoly(), from.getPos());
        to.setCorridor(from.getTarget(), from.getPath(), from.getPathCount());
    }

    static std::vector<dtPolyRef> Path(const dtPathCorridor& c) {
        return {c.getPath(), c.getPath() + c.getPathCount()};
    }

    NavigationDetail::TriangleSoup soup;
};

// Whatever the move, the corridor ends as the library's own move leaves it, to the last bit: the
// crowd plans and steers from it, and races are replayed from their seeds.
TEST_F(NavigationCorridorTest, AMoveLeavesTheCorridorBitForBitAsTheLibrarysOwn) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    enum class Before { Nothing, TargetMoved, PathComesBack, ObstacleOnStart };
    struct Case {
        const char* name;
        Vector3 from, to;
        Vector3 step;  // the position handed in, from where the corridor stands
        Before before = Before::Nothing;
    };
    const Case cases[] = {
        {"a small step, the body a little above the ground", {0, 0, 2}, {1, 0, 18}, {0.05f, 0.3f, 0.07f}},
        {"where it already stands", {0, 0, 2}, {1, 0, 18}, {0, 0, 0}},
        {"a small step on the platform", {-20, 2, 7}, {-20, 2, 13}, {-0.06f, 0.1f, 0.08f}},
        {"a small step on the ramp", {20, 1, 7}, {20, 1, 13}, {0.04f, 0.2f, 0.1f}},
        {"a stride on the ramp", {20, 1, 7}, {20, 1, 13}, {0.5f, 0, 1.5f}},
        {"across several polygons", {0, 0, 2}, {1, 0, 18}, {1, 0, 6}},
        {"moved by something else off the side", {4, 0, 2}, {1, 0, 18}, {3, 0, 0.5f}},
        {"warped to the far end", {0, 0, 2}, {1, 0, 18}, {0, 0, 16}},
        {"not a number", {0, 0, 2}, {1, 0, 18}, {kNaN, 0, 0}},
        {"the target changed since the plan", {0, 0, 2}, {1, 0, 18}, {0.05f, 0, 0.05f}, Before::TargetMoved},
        {"a path that comes back to its first polygon",
         {0, 0, 2},
         {1, 0, 18},
         {0.05f, 0, 0.05f},
         Before::PathComesBack},
        {"an obstacle carved under its first polygon",
         {0, 0, 2},
         {1, 0, 18},
         {0.05f, 0, 0.05f},
         Before::ObstacleOnStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<NavigationData> data = Build();
        ASSERT_TRUE(data);
        dtPathCorridor ours, theirs;
        Plan(*data, ours, c.from, c.to);
        ASSERT_GT(ours.getPathCount(), 2);
        if (c.before == Before::TargetMoved) {
            const Vector3 target(-2, 0, 12);
            ASSERT_TRUE(ours.moveTargetPosition(&target.x, &data->Query(), &data->Filter()));
        } else if (c.before == Before::PathComesBack) {
            std::vector<dtPolyRef> path = Path(ours);
            path.insert(path.begin() + 2, {path[0], path[1]});
            ours.setCorridor(ours.getTarget(), path.data(), static_cast<int>(path.size()));
        } else if (c.before == Before::ObstacleOnStart) {
            const Vector3 lo(-1, -0.5f, 1), hi(1, 1.5f, 3);
            dtObstacleRef ref = 0;
            ASSERT_TRUE(dtStatusSucceed(data->TileCache().addBoxObstacle(&lo.x, &hi.x, &ref)));
            while (!data->UpdateTiles()) {
            }
            ASSERT_FALSE(data->NavMesh().isValidPolyRef(ours.getFirstPoly())) << "the tile was not rebuilt";
        }
        Copy(ours, theirs);
        const Vector3 position = Vector3(ours.getPos()[0], ours.getPos()[1], ours.getPos()[2]) + c.step;

        const bool oursMoved = MoveCorridor(ours, &position.x, data->Query(), data->Filter());
        const bool theirsMoved = theirs.movePosition(&position.x, &data->Query(), &data->Filter());
        EXPECT_EQ(oursMoved, theirsMoved);
        EXPECT_EQ(std::memcmp(ours.getPos(), theirs.getPos(), 3 * sizeof(float)), 0)
            << ours.getPos()[0] << " " << ours.getPos()[1] << " " << ours.getPos()[2] << " against "
            << theirs.getPos()[0] << " " << theirs.getPos()[1] << " " << theirs.getPos()[2];
        EXPECT_EQ(std::memcmp(ours.getTarget(), theirs.getTarget(), 3 * sizeof(float)), 0);
        EXPECT_EQ(Path(ours), Path(theirs));
    }
}

// The corridor ends as the library's own visibility shortcut leaves it, also where the merge fills
// the corridor: a runner pushed back a polygon grows a corridor at its start, and one that was
// nearly full then fills it.
TEST_F(NavigationCorridorTest, AShortcutLeavesTheCorridorBitForBitAsTheLibrarysOwn) {
    struct Case {
        const char* name;
        bool full;  // padded with polygons of the platform, which no ray here crosses; else a loop
    };
    const Case cases[] = {{"a corridor with a loop near its start", false}, {"a corridor the merge fills", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<NavigationData> data = Build();
        ASSERT_TRUE(data);
        dtPathCorridor aside;
        Plan(*data, aside, {-20, 2, 7}, {-20, 2, 13});
        const std::vector<dtPolyRef> platform = Path(aside);
        ASSERT_GT(platform.size(), 1u);
        // Both made the same way: a full corridor cannot be copied with setCorridor.
        auto make = [&](dtPathCorridor& corridor) {
            Plan(*data, corridor, {0, 0, 4}, {0, 0, 18});
            std::vector<dtPolyRef> path = Path(corridor);
            ASSERT_GT(path.size(), 3u);
            if (c.full) {
                for (std::size_t i = 0; path.size() < kCorridorPolys - 1; ++i)
                    path.push_back(platform[i % platform.size()]);
            } else {
                path.insert(path.begin() + 3, {path[1], path[2]});
            }
            corridor.setCorridor(corridor.getTarget(), path.data(), static_cast<int>(path.size()));
            // Pushed back out of its first polygon.
            const Vector3 back(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2] - 2);
            const int before = corridor.getPathCount();
            ASSERT_TRUE(corridor.movePosition(&back.x, &data->Query(), &data->Filter()));
            ASSERT_EQ(corridor.getPathCount(), before + 1) << "the corridor did not grow";
        };
        dtPathCorridor ours, theirs;
        make(ours);
        make(theirs);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Path(ours), Path(theirs));

        // The ray the crowd's shortcut casts, towards a corner ahead.
        const Vector3 next(0, 0, 12);
        const float range = 15;
        const float* pos = ours.getPos();
        float delta[3], goal[3];
        dtVsub(delta, &next.x, pos);
        dtVmad(goal, pos, delta, range / std::min(dtVdist2D(pos, &next.x) + 0.01f, range));
        dtPolyRef visited[32];
        dtRaycastHit hit{};
        hit.path = visited;
        hit.maxPath = 32;
        ASSERT_TRUE(dtStatusSucceed(
            data->Query().raycast(ours.getFirstPoly(), pos, goal, &data->Filter(), DT_RAYCAST_USE_COSTS, &hit)));
        ASSERT_GE(hit.pathCount, 2);
        ASSERT_GT(hit.t, 0.99f) << "no shortcut to take";
        std::vector<dtPolyRef> merged(kCorridorPolys);
        std::copy_n(ours.getPath(), ours.getPathCount(), merged.begin());
        const int mergedCount =
            dtMergeCorridorStartShortcut(merged.data(), ours.getPathCount(), kCorridorPolys, visited, hit.pathCount);
        if (c.full) ASSERT_EQ(mergedCount, kCorridorPolys);
        else ASSERT_LT(mergedCount, ours.getPathCount()) << "the shortcut cuts nothing";

        TakeShortcut(ours, visited, hit.pathCount, &next.x, range, data->Query(), data->Filter());
        theirs.optimizePathVisibility(&next.x, range, &data->Query(), &data->Filter());
        EXPECT_EQ(Path(ours), Path(theirs));
        EXPECT_EQ(std::memcmp(ours.getPos(), theirs.getPos(), 3 * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(ours.getTarget(), theirs.getTarget(), 3 * sizeof(float)), 0);
    }
}

// A one-polygon corridor needs no shortcut cast: whatever the ray crosses, the merge keeps the
// corridor's first polygon, its only one.
TEST_F(NavigationCorridorTest, AShortcutLeavesACorridorOfOnePolygonAsItIs) {
    const std::unique_ptr<NavigationData> data = Build();
    ASSERT_TRUE(data);
    dtPathCorridor corridor;
    Plan(*data, corridor, {0, 0, 2}, {1, 0, 18});
    const float* pos = corridor.getPos();
    const Vector3 goal(1, 0, 18);
    dtPolyRef visited[32];
    dtRaycastHit hit{};
    hit.path = visited;
    hit.maxPath = 32;
    ASSERT_TRUE(dtStatusSucceed(
        data->Query().raycast(corridor.getFirstPoly(), pos, &goal.x, &data->Filter(), DT_RAYCAST_USE_COSTS, &hit)));
    ASSERT_GE(hit.pathCount, 3) << "the ray must cross polygons to be a shortcut";
    dtPolyRef path[kCorridorPolys] = {corridor.getFirstPoly()};
    EXPECT_EQ(dtMergeCorridorStartShortcut(path, 1, kCorridorPolys, visited, hit.pathCount), 1);
    EXPECT_EQ(path[0], corridor.getFirstPoly());
}

}  // namespace
}  // namespace Engine::Testing
