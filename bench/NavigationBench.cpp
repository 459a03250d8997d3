// Navigation costs on a 20-chunk, 150-unit track: building the surface's data through the engine
// against a bare single-mesh Recast/Detour build of the same triangles (the limit), and one frame
// of agent updates for 6 agents, reported per agent, against the bare crowd update of the same
// data (the limit).
#include <benchmark/benchmark.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationData.h"
#include "platform/navigation/NavigationGeometry.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"

namespace {
using namespace Engine;

constexpr int kChunks = 20;
constexpr float kChunkLength = 7.5f;
constexpr int kAgents = 6;

/// Each chunk: a ground slab, a raised ramp block to walk over, two walls on another layer.
NavigationSurface* BuildTrack() {
    GameObject* track = GameObject::Create("Track");
    auto* surface = track->AddComponent<NavigationSurface>();
    auto box = [&](Vector3 at, Vector3 size, int layer) {
        GameObject* g = GameObject::Create("Box", track->GetTransform());
        g->SetLayer(layer);
        g->GetTransform().SetPosition(at);
        g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = size});
    };
    for (int c = 0; c < kChunks; ++c) {
        const float z = kChunkLength * (static_cast<float>(c) + 0.5f);
        box({0, -0.5f, z}, {10, 1, kChunkLength}, Layers::kGround);
        box({2.5f, 0.1f, z}, {2, 0.2f, 2}, Layers::kGround);
        box({-5.5f, 1, z}, {1, 2, kChunkLength}, Layers::kDefault);
        box({5.5f, 1, z}, {1, 2, kChunkLength}, Layers::kDefault);
    }
    return surface;
}

/// The classic single-mesh pipeline over the same triangles and settings.
void BareBuild(const NavigationDetail::TriangleSoup& soup, const NavigationSurface::Settings& s) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = 12 / cfg.cs;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(soup.vertices.data(), soup.VertexCount(), cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(static_cast<std::size_t>(soup.TriangleCount()), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.vertices.data(), soup.VertexCount(), soup.triangles.data(),
                            soup.TriangleCount(), areas.data());
    rcRasterizeTriangles(&ctx, soup.vertices.data(), soup.VertexCount(), soup.triangles.data(), areas.data(), soup.TriangleCount(),
                         *solid, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, static_cast<int>(cfg.maxEdgeLen), *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&params, &data, &size);
    dtNavMesh* mesh = dtAllocNavMesh();
    mesh->init(data, size, DT_TILE_FREE_DATA);
    benchmark::DoNotOptimize(mesh);
    dtFreeNavMesh(mesh);
    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
}

template <class F>
double SecondsPerRun(int runs, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return d.count() / runs;
}

void BM_NavigationBuild20Chunks(benchmark::State& state) {
    Runtime::Reset();
    NavigationSurface* surface = BuildTrack();
    const auto soup = NavigationDetail::CollectWalkable(surface->GetGameObject(), surface->GetSettings().layerMask);
    const double limit = SecondsPerRun(20, [&] { BareBuild(soup, surface->GetSettings()); });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) surface->BuildData();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ratio"] = benchmark::Counter(elapsed.count() / static_cast<double>(state.iterations()) / limit);
    state.counters["limit_ms"] = benchmark::Counter(limit * 1e3);
    state.counters["tiles"] = benchmark::Counter(surface->Data()->TileCount());
    Runtime::Reset();
}
BENCHMARK(BM_NavigationBuild20Chunks)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdatePerAgent(benchmark::State& state) {
    Runtime::Reset();
    NavigationSurface* surface = BuildTrack();
    surface->BuildData();
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* g = GameObject::Create("Agent");
        g->GetTransform().SetPosition({-3.f + 1.2f * static_cast<float>(i), 0, 1});
        agents.push_back(g->AddComponent<NavigationAgent>(NavigationAgent::Settings{.speed = 6, .updatePosition = false}));
    }
    auto restart = [&] {
        for (NavigationAgent* a : agents) {
            a->SetNextPosition(a->GetTransform().Position());
            a->SetDestination({a->GetTransform().Position().x, 0, 148});
        }
    };
    restart();
    constexpr float kDt = 1.f / 60;
    auto& system = NavigationDetail::NavigationSystem::Get();
    dtCrowd& crowd = surface->Data()->Crowd();
    int frame = 0;
    const double limit = SecondsPerRun(600, [&] {
        crowd.update(kDt, nullptr);
        if (++frame % 600 == 0) restart();
    });
    restart();
    frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        system.Update(kDt);
        // The agents reach the end after ~25 s; send them off again from the start.
        if (++frame % 1200 == 0) restart();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["per_agent_us"] = benchmark::Counter(perFrame / kAgents * 1e6);
    state.counters["ratio"] = benchmark::Counter(perFrame / limit);
    Runtime::Reset();
}
BENCHMARK(BM_CrowdUpdatePerAgent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
