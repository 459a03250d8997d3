#pragma once
// Internal (includes Detour; never include it from public headers): the navigation data of one
// surface. Recast rasterises the walkable triangles tile by tile into heightfield layers kept by
// a Detour tile cache, so box obstacles can be carved in and out later by rebuilding only the
// tiles they touch. A crowd on the resulting mesh plans and steers the agents.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorkerPool.h"
#include "platform/navigation/NavigationGeometry.h"

namespace Engine::NavigationDetail {

/// How far from the data an agent may stand, or a destination lie, and still count as on it.
inline const Vector3 kAgentReach{2, 4, 2};

struct BuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentClimb = 0.4f;
    float agentSlope = 45.f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.2f;
    int tileSize = 48;  // cells
};

class NavigationData {
public:
    static constexpr int kMaxAgents = 64;
    static constexpr unsigned short kWalkFlag = 1;

    /// Null when no triangle is walkable or Recast fails, with `error` saying why. Touches
    /// nothing shared but `pool`, so it may run on any thread. The tiles are rasterised on the
    /// pool; the data is the same whatever the pool's size.
    static std::unique_ptr<NavigationData> Build(const TriangleSoup& soup, const BuildSettings& settings,
                                                 std::string& error, WorkerPool& pool = WorkerPool::Shared());
    ~NavigationData();

    /// Rebuilds the tiles that obstacle changes touched; true once everything is up to date.
    bool UpdateTiles();
    /// Changes whenever the mesh may have changed (each tile update), so that an answer read from
    /// the mesh can be kept while this stays the same.
    unsigned Revision() const { return _revision; }

    dtNavMesh& NavMesh() { return *_navMesh; }
    dtNavMeshQuery& Query() { return *_query; }
    dtCrowd& Crowd() { return *_crowd; }
    dtTileCache& TileCache() { return *_tileCache; }
    const dtQueryFilter& Filter() const { return _filter; }

    /// The nearest point of the mesh within `reach` (half extents) of `p`.
    bool Nearest(Vector3 p, Vector3 reach, dtPolyRef& ref, Vector3& onMesh) const;
    /// Whether a whole path over the mesh (not a partial one) joins the points of it nearest to
    /// `from` and `to`, each within kAgentReach.
    bool Connected(Vector3 from, Vector3 to) const;
    /// The radius the walkable area was eroded by: agents keep that far from walls.
    float AgentRadius() const { return _agentRadius; }
    /// Whether some ground costs more than plain ground.
    bool HasCostlyAreas() const { return !_areaCosts.empty(); }
    Vector3 BoundsMin() const { return _bmin; }
    Vector3 BoundsMax() const { return _bmax; }
    int TileCount() const;

private:
    struct Compressor : dtTileCacheCompressor {
        int maxCompressedSize(const int bufferSize) override { return bufferSize; }
        dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                          const int maxCompressedSize, int* compressedSize) override;
        dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                            const int maxBufferSize, int* bufferSize) override;
    };
    struct MeshProcess : dtTileCacheMeshProcess {
        void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
    };
    struct Deleter {
        void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
        void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
        void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
        void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
    };

    struct TileLayer;

    NavigationData() = default;
    /// Builds one tile's compressed layers into `out` and touches nothing but them, so tiles may
    /// be built at once on several threads; the tile cache takes them later, in tile order.
    bool RasterizeTile(const TriangleSoup& soup, const std::vector<float>& triangleBounds, const BuildSettings& s,
                       int tx, int ty, std::vector<TileLayer>& out);
    /// Gives each costly box of `soup` an area id, one per distinct cost.
    void AssignAreas(const TriangleSoup& soup);

    dtTileCacheAlloc _alloc;
    Compressor _compressor;
    MeshProcess _process;
    dtQueryFilter _filter;
    // Declared in the order they are built; destroyed the other way round.
    std::unique_ptr<dtNavMesh, Deleter> _navMesh;
    std::unique_ptr<dtTileCache, Deleter> _tileCache;
    std::unique_ptr<dtNavMeshQuery, Deleter> _query;
    std::unique_ptr<dtCrowd, Deleter> _crowd;
    Vector3 _bmin{0}, _bmax{0};
    float _agentRadius = 0;
    unsigned _revision = 0;
    std::vector<unsigned char> _costlyArea;  // the area id of each costly box of the soup
    std::vector<float> _areaCosts;           // the cost of area id i + 1
};

}  // namespace Engine::NavigationDetail
