// Navigation costs. The build of a real level's surface through the engine (collecting the
// walkable colliders, then Recast and the Detour tile cache, the tiles rasterised on the engine's
// worker pool) against the same tile-cache pipeline written against the bare libraries on the same
// triangles, its tiles rasterised on as many threads of its own, made once and kept, as the
// engine's pool and its caller make, and handed to the cache in tile order while later tiles are
// still rasterised, as the engine does (the limit: the same work on the same threads with nothing
// of ours in between). Both are timed in wall time, the figure the threads shorten, a limit build
// beside each of ours so that a machine whose speed drifts moves both alike. And the agent updates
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

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "RealGame.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/WorkerPool.h"
#include "platform/core/ThreadClock.h"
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
/// tile into heightfield layers on `threads` threads of its own beside the caller, a Detour tile
/// cache takes them in tile order and builds the mesh tiles, and a query and a crowd are set up on
/// the mesh. Same settings, tile size, layer limit and obstacle capacity as the engine's build.
class BareTileCacheBuild {
public:
    BareTileCacheBuild(const NavigationDetail::TriangleSoup& soup, const NavigationSurface::Settings& s, int threads)
        : _soup(soup), _s(s), _start(threads + 1), _end(threads + 1) {
        for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { Help(); });
    }
    ~BareTileCacheBuild() {
        _stopping = true;
        _start.arrive_and_wait();
        for (std::thread& t : _threads) t.join();
    }
    BareTileCacheBuild(const BareTileCacheBuild&) = delete;
    BareTileCacheBuild& operator=(const BareTileCacheBuild&) = delete;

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

        rcConfig& cfg = _cfg;
        cfg = {};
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
        rcVcopy(_bmin, bmin);
        rcVcopy(_bmax, bmax);
        _tileWorld = tileWorld;
        rcContext ctx(false);
        // Recast skips the triangles outside a tile's heightfield itself; the slopes are marked once.
        _areas.assign(static_cast<std::size_t>(_soup.TriangleCount()), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, _soup.vertices.data(), _soup.VertexCount(),
                                _soup.triangles.data(), _soup.TriangleCount(), _areas.data());

        _tw = tw;
        _count = tw * th;
        _next = 0;
        _tiles.assign(static_cast<std::size_t>(_count), {});
        _ready = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(_count));
        // The caller rasterises too and, between its tiles, hands the tiles done so far to the
        // cache in tile order; the rest once all are done.
        int handedOver = 0;
        auto handOver = [&] {
            for (; handedOver < _count && _ready[static_cast<std::size_t>(handedOver)]; ++handedOver) {
                for (auto [data, size] : _tiles[static_cast<std::size_t>(handedOver)])
                    cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
                cache->buildNavMeshTilesAt(handedOver % tw, handedOver / tw, mesh);
            }
        };
        _start.arrive_and_wait();
        RasterizeTiles(handOver);
        _end.arrive_and_wait();
        handOver();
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

    void Help() {
        const sched_param priority{};
        sched_setscheduler(0, SCHED_BATCH, &priority);  // as the engine's pool runs
        for (;;) {
            _start.arrive_and_wait();
            if (_stopping) return;
            RasterizeTiles([] {});
            _end.arrive_and_wait();
        }
    }

    template <class AfterEach>
    void RasterizeTiles(AfterEach&& afterEach) {
        for (int i = _next++; i < _count; i = _next++) {
            RasterizeTile(i % _tw, i / _tw, _tiles[static_cast<std::size_t>(i)]);
            _ready[static_cast<std::size_t>(i)] = true;
            afterEach();
        }
    }

    void RasterizeTile(int tx, int ty, std::vector<std::pair<unsigned char*, int>>& out) {
        rcConfig cfg = _cfg;
        rcContext ctx(false);
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] = _bmin[0] + static_cast<float>(tx) * _tileWorld - border;
        cfg.bmin[1] = _bmin[1];
        cfg.bmin[2] = _bmin[2] + static_cast<float>(ty) * _tileWorld - border;
        cfg.bmax[0] = _bmin[0] + static_cast<float>(tx + 1) * _tileWorld + border;
        cfg.bmax[1] = _bmax[1];
        cfg.bmax[2] = _bmin[2] + static_cast<float>(ty + 1) * _tileWorld + border;
        rcHeightfield* solid = rcAllocHeightfield();
        rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        rcRasterizeTriangles(&ctx, _soup.vertices.data(), _soup.VertexCount(), _soup.triangles.data(), _areas.data(),
                             _soup.TriangleCount(), *solid, cfg.walkableClimb);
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
            out.emplace_back(data, size);
        }
        rcFreeHeightfieldLayerSet(layers);
    }

    const NavigationDetail::TriangleSoup& _soup;
    NavigationSurface::Settings _s;
    dtTileCacheAlloc _alloc;
    Copy _compressor;
    Walkable _process;
    // One build's shared state, written before the threads start on it.
    rcConfig _cfg{};
    float _bmin[3]{}, _bmax[3]{};
    float _tileWorld = 0;
    std::vector<unsigned char> _areas;
    int _tw = 0, _count = 0;
    std::atomic<int> _next = 0;
    std::vector<std::vector<std::pair<unsigned char*, int>>> _tiles;
    std::unique_ptr<std::atomic<bool>[]> _ready;
    std::barrier<> _start, _end;
    std::atomic<bool> _stopping = false;
    std::vector<std::thread> _threads;  // last: they start on everything above
};

/// CPU seconds of the calling thread: the crowd update's cost, whatever else the machine runs.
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
    BareTileCacheBuild bare(soup, surface->GetSettings(), WorkerPool::Shared().Threads());
    using Clock = std::chrono::steady_clock;
    auto seconds = [](auto&& work) {
        const Clock::time_point start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    bare.Run();  // warm-up: the allocator's pools, the threads' first wake-up
    surface->BuildData();
    double limit = 0, elapsed = 0;
    for (auto _ : state) {
        limit += seconds([&] { bare.Run(); });
        const double ours = seconds([&] { surface->BuildData(); });
        state.SetIterationTime(ours);
        elapsed += ours;
    }
    state.counters["ratio"] = benchmark::Counter(elapsed / limit);
    state.counters["limit_ms"] = benchmark::Counter(limit / static_cast<double>(state.iterations()) * 1e3);
    state.counters["threads"] = benchmark::Counter(WorkerPool::Shared().Threads() + 1);
    state.counters["tiles"] = benchmark::Counter(surface->Data()->TileCount());
    state.counters["triangles"] = benchmark::Counter(soup.TriangleCount());
}
BENCHMARK(BM_NavigationBuildRealLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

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
