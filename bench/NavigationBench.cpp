// Navigation costs. The build of a real level's surface through the engine (collecting the
// walkable colliders, then Recast and the Detour tile cache) against the same tile-cache pipeline
// written against the bare libraries on the same triangles (the limit: the same work with nothing
// of ours in between), both timed in the CPU time of the thread that builds. And the agent updates
// of 6 agents on a 20-chunk track with costly patches, reported per agent and frame, against the
// bare crowd updating the same agents on the same data for the same frames (the limit), both in
// thread CPU time.
#include <benchmark/benchmark.h>
#include <DetourCrowd.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "RealGame.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationArea.h"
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
        // Costly ground, as the game's tracks have: the agents' own shortcut that minds costs runs.
        GameObject* mud = GameObject::Create("Mud", track->GetTransform());
        mud->GetTransform().SetPosition({-2.5f, 0, z});
        mud->AddComponent<NavigationArea>(NavigationArea::Settings{.size = {2, 0.5f, 2}, .cost = 3});
    }
    return surface;
}

/// The pipeline the engine runs, written against the bare libraries: Recast rasterises every
/// tile into heightfield layers, a Detour tile cache keeps them and builds the mesh tiles, and a
/// query and a crowd are set up on the mesh. Same settings, tile size, layer limit and
/// obstacle capacity as the engine's build.
class BareTileCacheBuild {
public:
    BareTileCacheBuild(const NavigationDetail::TriangleSoup& soup, const NavigationSurface::Settings& s)
        : _soup(soup), _s(s) {}

    void Run() {
        const NavigationDetail::BuildSettings defaults;
        const int tileSize = defaults.tileSize;
        float bmin[3], bmax[3];
        rcCalcBounds(_soup.vertices.data(), _soup.VertexCount(), bmin, bmax);
        bmax[1] += _s.agentHeight;
        const float tileWorld = static_cast<float>(tileSize) * _s.cellSize;
        const int tw = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
        const int th = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));

        dtTileCacheParams tcp{};
        rcVcopy(tcp.orig, bmin);
        tcp.cs = _s.cellSize;
        tcp.ch = _s.cellHeight;
        tcp.width = tileSize;
        tcp.height = tileSize;
        tcp.walkableHeight = _s.agentHeight;
        tcp.walkableRadius = _s.agentRadius;
        tcp.walkableClimb = _s.agentClimb;
        tcp.maxSimplificationError = 1.3f;
        tcp.maxTiles = tw * th * kLayers;
        tcp.maxObstacles = 128;
        dtTileCache* cache = dtAllocTileCache();
        cache->init(&tcp, &_alloc, &_compressor, &_process);
        dtNavMeshParams mp{};
        rcVcopy(mp.orig, bmin);
        mp.tileWidth = tileWorld;
        mp.tileHeight = tileWorld;
        int bits = 0;
        while ((1 << bits) < tw * th * kLayers) ++bits;
        bits = std::min(bits, 14);
        mp.maxTiles = 1 << bits;
        mp.maxPolys = 1 << (22 - bits);
        dtNavMesh* mesh = dtAllocNavMesh();
        mesh->init(&mp);

        rcConfig cfg{};
        cfg.cs = _s.cellSize;
        cfg.ch = _s.cellHeight;
        cfg.walkableSlopeAngle = _s.agentSlope;
        cfg.walkableHeight = static_cast<int>(std::ceil(_s.agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(_s.agentClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(_s.agentRadius / cfg.cs));
        cfg.tileSize = tileSize;
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.width;
        rcContext ctx(false);
        // Recast skips the triangles outside a tile's heightfield itself; the slopes are marked once.
        std::vector<unsigned char> areas(static_cast<std::size_t>(_soup.TriangleCount()), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, _soup.vertices.data(), _soup.VertexCount(),
                                _soup.triangles.data(), _soup.TriangleCount(), areas.data());
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) {
                cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - border;
                cfg.bmin[1] = bmin[1];
                cfg.bmin[2] = bmin[2] + static_cast<float>(ty) * tileWorld - border;
                cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
                cfg.bmax[1] = bmax[1];
                cfg.bmax[2] = bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;
                rcHeightfield* solid = rcAllocHeightfield();
                rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
                rcRasterizeTriangles(&ctx, _soup.vertices.data(), _soup.VertexCount(), _soup.triangles.data(),
                                     areas.data(), _soup.TriangleCount(), *solid, cfg.walkableClimb);
                rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
                rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
                rcCompactHeightfield* chf = rcAllocCompactHeightfield();
                rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
                rcFreeHeightField(solid);
                rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
                rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
                rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers);
                rcFreeCompactHeightfield(chf);
                for (int i = 0; i < std::min(layers->nlayers, kLayers); ++i) {
                    const rcHeightfieldLayer& layer = layers->layers[i];
                    dtTileCacheLayerHeader header{};
                    header.magic = DT_TILECACHE_MAGIC;
                    header.version = DT_TILECACHE_VERSION;
                    header.tx = tx;
                    header.ty = ty;
                    header.tlayer = i;
                    rcVcopy(header.bmin, layer.bmin);
                    rcVcopy(header.bmax, layer.bmax);
                    header.width = static_cast<unsigned char>(layer.width);
                    header.height = static_cast<unsigned char>(layer.height);
                    header.minx = static_cast<unsigned char>(layer.minx);
                    header.maxx = static_cast<unsigned char>(layer.maxx);
                    header.miny = static_cast<unsigned char>(layer.miny);
                    header.maxy = static_cast<unsigned char>(layer.maxy);
                    header.hmin = static_cast<unsigned short>(layer.hmin);
                    header.hmax = static_cast<unsigned short>(layer.hmax);
                    unsigned char* data = nullptr;
                    int size = 0;
                    dtBuildTileCacheLayer(&_compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size);
                    cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
                }
                rcFreeHeightfieldLayerSet(layers);
                cache->buildNavMeshTilesAt(tx, ty, mesh);
            }
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        dtCrowd* crowd = dtAllocCrowd();
        crowd->init(64, 2, mesh);
        benchmark::DoNotOptimize(crowd);
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
    }

private:
    static constexpr int kLayers = 4;
    struct Copy : dtTileCacheCompressor {
        int maxCompressedSize(const int bufferSize) override { return bufferSize; }
        dtStatus compress(const unsigned char* b, const int n, unsigned char* out, const int, int* outSize) override {
            std::memcpy(out, b, static_cast<std::size_t>(n));
            *outSize = n;
            return DT_SUCCESS;
        }
        dtStatus decompress(const unsigned char* b, const int n, unsigned char* out, const int, int* outSize) override {
            std::memcpy(out, b, static_cast<std::size_t>(n));
            *outSize = n;
            return DT_SUCCESS;
        }
    };
    struct Walkable : dtTileCacheMeshProcess {
        void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
            for (int i = 0; i < params->polyCount; ++i) {
                if (areas[i] == DT_TILECACHE_WALKABLE_AREA) areas[i] = 0;
                flags[i] = 1;
            }
        }
    };
    const NavigationDetail::TriangleSoup& _soup;
    NavigationSurface::Settings _s;
    dtTileCacheAlloc _alloc;
    Copy _compressor;
    Walkable _process;
};

/// CPU seconds of the calling thread: a single-threaded build's cost, whatever else the machine runs.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The game's level 4 (hammers, spikes, walls and ramps) as its generator built it.
void BM_NavigationBuildRealLevel(benchmark::State& state) {
    BenchSupport::RealGame game("navigation-build");
    Lumeno::DataManager::Instance()->DataContainer().SetLevel(3);
    game.Manager().RestartLevel();
    for (int i = 0; i < 600 && !(game.HasBots() && i > 2); ++i) Runtime::Frame(BenchSupport::RealGame::kFrame);
    NavigationSurface* surface = game.Manager().LevelsGenerator()->settings.navigationSurface.Get();
    if (!surface || !surface->HasData()) {
        state.SkipWithError("the level has no navigation surface");
        return;
    }
    NavigationDetail::TriangleSoup soup;
    for (Scene* scene : {&SceneLoader::Persistent(), &SceneLoader::Active()})
        for (GameObject* root : scene->RootObjects())
            NavigationDetail::CollectWalkable(*root, surface->GetSettings().layerMask, soup);
    BareTileCacheBuild bare(soup, surface->GetSettings());
    constexpr int kLimitRuns = 20;
    const double limitStart = ThreadCpuSeconds();
    for (int i = 0; i < kLimitRuns; ++i) bare.Run();
    const double limit = (ThreadCpuSeconds() - limitStart) / kLimitRuns;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) surface->BuildData();
    const double elapsed = ThreadCpuSeconds() - start;
    state.counters["ratio"] = benchmark::Counter(elapsed / static_cast<double>(state.iterations()) / limit);
    state.counters["limit_ms"] = benchmark::Counter(limit * 1e3);
    state.counters["tiles"] = benchmark::Counter(surface->Data()->TileCount());
    state.counters["triangles"] = benchmark::Counter(soup.TriangleCount());
}
BENCHMARK(BM_NavigationBuildRealLevel)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdatePerAgent(benchmark::State& state) {
    Runtime::Reset();
    NavigationSurface* surface = BuildTrack();
    surface->BuildData();
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* g = GameObject::Create("Agent");
        g->GetTransform().SetPosition({-3.f + 1.2f * static_cast<float>(i), 0, 1});
        agents.push_back(
            g->AddComponent<NavigationAgent>(NavigationAgent::Settings{.speed = 6, .updatePosition = false}));
    }
    // Both sides run the same cycles: the agents sent off from the start, then 20 s of frames (they
    // are still under way at its end). The send-off is ours on both sides and timed on neither.
    constexpr int kCycleFrames = 1200;
    constexpr float kDt = 1.f / 60;
    auto restart = [&] {
        for (NavigationAgent* a : agents) {
            a->SetNextPosition(a->GetTransform().Position());
            a->SetDestination({a->GetTransform().Position().x, 0, 148});
        }
    };
    auto cycleSeconds = [&](auto&& update) {
        restart();
        const double start = ThreadCpuSeconds();
        for (int frame = 0; frame < kCycleFrames; ++frame) update();
        return ThreadCpuSeconds() - start;
    };
    dtCrowd& crowd = surface->Data()->Crowd();
    auto& system = NavigationDetail::NavigationSystem::Get();
    cycleSeconds([&] { system.Update(kDt); });  // warm-up: paths, caches
    // A limit cycle beside each of ours, so that a machine whose speed drifts moves both alike.
    double limit = 0, elapsed = 0;
    for (auto _ : state) {
        limit += cycleSeconds([&] { crowd.update(kDt, nullptr); });
        const double cycle = cycleSeconds([&] { system.Update(kDt); });
        state.SetIterationTime(cycle);
        elapsed += cycle;
    }
    limit /= static_cast<double>(state.iterations() * kCycleFrames);
    const double perFrame = elapsed / static_cast<double>(state.iterations() * kCycleFrames);
    state.counters["per_agent_us"] = benchmark::Counter(perFrame / kAgents * 1e6);
    state.counters["limit_per_agent_us"] = benchmark::Counter(limit / kAgents * 1e6);
    state.counters["ratio"] = benchmark::Counter(perFrame / limit);
    Runtime::Reset();
}
BENCHMARK(BM_CrowdUpdatePerAgent)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
