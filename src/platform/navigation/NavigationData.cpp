/*
 * Turns world-space triangles into a tiled walkable mesh with a path query, a crowd and a tile
 * cache, and answers reachability questions on it. Build lays the cache and the mesh over one
 * shared tile grid, numbers the costly ground, has the pool rasterise each tile into layers, then
 * adds those layers in tile order. As the cache turns layers into polygons, the mesh process sets
 * the flags and area ids that the path filters select and price by. Later obstacle changes reach
 * the mesh through UpdateTiles, which also raises the revision.
 */
#include "platform/navigation/NavigationData.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Engine::NavigationDetail {
namespace {
// RasterizeTile keeps at most this many layers per tile, and Build sizes the cache and the mesh by
// the same number, so the two must stay in step.
constexpr int kLayersPerTile = 4;
constexpr int kMaxObstacles = 128;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMaxNodes = 2048;
constexpr float kMaxAgentRadius = 2.f;
// Area 0 is plain ground; the tile cache keeps the last id for ground not yet given an area.
constexpr unsigned char kMaxCostlyArea = DT_TILECACHE_WALKABLE_AREA - 1;
constexpr float kLeastCost = 0.01f;

// Frees a Recast object on every way out of RasterizeTile, its early returns included.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* p) : p(p) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds down, so it is exact only for powers of two, which is why Build passes it through
// NextPow2 first: 24 becomes 32, then 5.
int Log2(unsigned v) {
    int r = 0;
    while (v >>= 1) ++r;
    return r;
}
}  // namespace

// Stores the layer as it is, a plain copy; maxCompressedSize therefore answers with the input
// size.
dtStatus NavigationData::Compressor::compress(const unsigned char* buffer, const int bufferSize,
                                              unsigned char* compressed, const int maxCompressedSize,
                                              int* compressedSize) {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavigationData::Compressor::decompress(const unsigned char* compressed, const int compressedSize,
                                                unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

// The tile cache calls this for each mesh tile it builds, also when an obstacle change rebuilds
// one, so flags and areas survive carving.
void NavigationData::MeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                          unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        // Plain ground becomes area 0, which keeps Detour's default cost of 1; costly ids from 1
        // up pass through unchanged.
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
        // The filters include only polygons with this flag; without it no query or agent would
        // find any ground.
        polyFlags[i] = kWalkFlag;
    }
}

// One compressed layer waiting between the worker that built it and the tile cache that takes it
// over. Detour allocates the bytes, so they must go back through dtFree.
struct NavigationData::TileLayer {
    struct Free {
        void operator()(unsigned char* p) const { dtFree(p); }
    };
    std::unique_ptr<unsigned char, Free> data;
    int size = 0;
};

// Members go in reverse order, so the tile cache is freed before the allocator, compressor and
// mesh process it points to.
NavigationData::~NavigationData() = default;

// Fills _costlyArea in step with soup.costly, one entry per box. Costs 3, 5, 3 give _areaCosts {3,
// 5} and _costlyArea {1, 2, 1}.
void NavigationData::AssignAreas(const TriangleSoup& soup) {
    std::vector<float>& costs = _areaCosts;
    for (const CostlyBox& box : soup.costly) {
        // Zero and negative costs are raised to the least one, so such boxes share an id.
        const float cost = std::max(box.cost, kLeastCost);
        auto it = std::find(costs.begin(), costs.end(), cost);
        // Stops at 62 costs, ids 1 to 62, because 63 marks walkable ground without an area.
        if (it == costs.end() && costs.size() < kMaxCostlyArea) it = costs.insert(costs.end(), cost);
        // With every id taken, the nearest cost stands in.
        if (it == costs.end())
            it = std::min_element(costs.begin(), costs.end(),
                                  [cost](float a, float b) { return std::abs(a - cost) < std::abs(b - cost); });
        _costlyArea.push_back(static_cast<unsigned char>(it - costs.begin() + 1));
    }
}

// Runs Recast's steps for one tile: solid spans, filters, compact field, erosion, costly areas,
// layers. Several threads may be in here at once, so it must only read the members. False means a
// step failed; a tile with no triangles succeeds with no layers.
bool NavigationData::RasterizeTile(const TriangleSoup& soup, const std::vector<float>& triangleBounds,
                                   const BuildSettings& s, int tx, int ty, std::vector<TileLayer>& out) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounds against the agent: height and radius up, climb down. With the default settings that
    // is 10 cells of height, 2 of climb and 3 of radius (2.5 rounded up).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.tileSize = s.tileSize;
    // The border brings in neighbouring geometry, so that erosion and ledges at the tile's edge
    // come out as they do next door. By default it is 6 cells, making the field 48 + 12 = 60 cells
    // wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // With the default 9.6 unit tiles and 1.2 unit border, tile 1 covers 8.4 to 20.4 from the
    // origin on x.
    cfg.bmin[0] = _bmin.x + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = _bmin.y;
    cfg.bmin[2] = _bmin.z + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = _bmin.x + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = _bmax.y;
    cfg.bmax[2] = _bmin.z + static_cast<float>(ty + 1) * tileWorld + border;

    // Triangles whose bounds touch the tile with its border.
    std::vector<int> tris;
    for (int t = 0; t < soup.TriangleCount(); ++t) {
        const float* b = &triangleBounds[static_cast<std::size_t>(t) * 4];  // min x, min z, max x, max z
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
        // Only indices are copied; they still point into the whole soup's vertices.
        tris.insert(tris.end(), &soup.triangles[static_cast<std::size_t>(t) * 3],
                    &soup.triangles[static_cast<std::size_t>(t) * 3] + 3);
    }
    const int ntris = static_cast<int>(tris.size() / 3);
    if (ntris == 0) return true;

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    // Starts as unwalkable: the marking below sets only triangles within the slope limit. Steeper
    // ones stay 0 but are still rasterised, so they block.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.vertices.data(), soup.VertexCount(), tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.vertices.data(), soup.VertexCount(), tris.data(), areas.data(), ntris,
                              *solid.p, cfg.walkableClimb))
        return false;
    // Must come before the other two filters: it makes low steps walkable again, and those spans
    // then need the ledge and headroom checks as well.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p)) return false;
    // Takes the agent's radius off the edges of the walkable area, so paths can treat the agent as
    // a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return false;
    // Marked after the erosion, so a costly box keeps its own size; the tile cache then keeps its
    // polygons apart from the plain ground around it.
    for (std::size_t i = 0; i < soup.costly.size(); ++i) {
        const CostlyBox& box = soup.costly[i];
        if (box.max.x < cfg.bmin[0] || box.min.x > cfg.bmax[0] || box.max.z < cfg.bmin[2] || box.min.z > cfg.bmax[2])
            continue;
        // Recolours walkable cells only, so a box never opens ground that the steps above closed.
        rcMarkBoxArea(&ctx, &box.min.x, &box.max.x, _costlyArea[i], *chf.p);
    }
    Owned<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    // Splits floors that lie above each other, since a tile cache layer holds one height per cell.
    if (!rcBuildHeightfieldLayers(&ctx, *chf.p, cfg.borderSize, cfg.walkableHeight, *layers.p)) return false;

    for (int i = 0; i < std::min(layers.p->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers.p->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The header keeps cell counts in bytes, so a tile side must fit in 255 cells. The layer
        // leaves out the border: 48 by default.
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
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&_compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
            return false;
        out.push_back({std::unique_ptr<unsigned char, TileLayer::Free>(data), size});
    }
    return true;
}

std::unique_ptr<NavigationData> NavigationData::Build(const TriangleSoup& soup, const BuildSettings& s,
                                                      std::string& error, WorkerPool& pool) {
    // An empty soup gives null with `error` left untouched, unlike the failures below.
    if (soup.TriangleCount() == 0) return nullptr;
    std::unique_ptr<NavigationData> d(new NavigationData());
    d->_bmin = Vector3(std::numeric_limits<float>::max());
    d->_bmax = Vector3(-std::numeric_limits<float>::max());
    for (int v = 0; v < soup.VertexCount(); ++v) {
        const Vector3 p(soup.vertices[static_cast<std::size_t>(v) * 3],
                        soup.vertices[static_cast<std::size_t>(v) * 3 + 1],
                        soup.vertices[static_cast<std::size_t>(v) * 3 + 2]);
        d->_bmin = glm::min(d->_bmin, p);
        d->_bmax = glm::max(d->_bmax, p);
    }
    d->_bmax.y += s.agentHeight;
    d->_agentRadius = s.agentRadius;
    // Worked out once here, because every tile tests all the triangles against its own bounds.
    std::vector<float> triangleBounds;
    triangleBounds.reserve(static_cast<std::size_t>(soup.TriangleCount()) * 4);
    for (int t = 0; t < soup.TriangleCount(); ++t) {
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, hi[2] = {-lo[0], -lo[1]};
        for (int k = 0; k < 3; ++k) {
            const float* p =
                &soup.vertices[static_cast<std::size_t>(
                                   soup.triangles[static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(k)]) *
                               3];
            lo[0] = std::min(lo[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[0] = std::max(hi[0], p[0]);
            hi[1] = std::max(hi[1], p[2]);
        }
        triangleBounds.insert(triangleBounds.end(), {lo[0], lo[1], hi[0], hi[1]});
    }

    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    // Rounds up so the last, partly filled tile counts: 20 units over 9.6 unit tiles give 3. Flat
    // or tiny data still gets one.
    const int tw = std::max(1, static_cast<int>(std::ceil((d->_bmax.x - d->_bmin.x) / tileWorld)));
    const int th = std::max(1, static_cast<int>(std::ceil((d->_bmax.z - d->_bmin.z) / tileWorld)));

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, &d->_bmin.x);
    tcp.cs = s.cellSize;
    tcp.ch = s.cellHeight;
    tcp.width = s.tileSize;
    tcp.height = s.tileSize;
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentClimb;
    tcp.maxSimplificationError = kMaxSimplificationError;
    tcp.maxTiles = tw * th * kLayersPerTile;
    tcp.maxObstacles = kMaxObstacles;
    d->_tileCache.reset(dtAllocTileCache());
    // The cache keeps these pointers into `d`, so the object must stay at its heap address.
    if (!d->_tileCache || dtStatusFailed(d->_tileCache->init(&tcp, &d->_alloc, &d->_compressor, &d->_process))) {
        error = "navigation: could not set up the tile cache";
        return nullptr;
    }

    dtNavMeshParams mp{};
    dtVcopy(mp.orig, &d->_bmin.x);
    mp.tileWidth = tileWorld;
    mp.tileHeight = tileWorld;
    // Tile and polygon numbers share 22 bits of a 32-bit polygon reference, leaving Detour the 10
    // salt bits it insists on. A 3 by 2 grid needs 24 slots, so 5 bits (32 tiles) and 17 bits for
    // polygons in each.
    const int tileBits = std::min(Log2(NextPow2(static_cast<unsigned>(tw * th * kLayersPerTile))), 14);
    mp.maxTiles = 1 << tileBits;
    mp.maxPolys = 1 << (22 - tileBits);
    d->_navMesh.reset(dtAllocNavMesh());
    if (!d->_navMesh || dtStatusFailed(d->_navMesh->init(&mp))) {
        error = "navigation: could not set up the navigation mesh";
        return nullptr;
    }
    // Has to be done before the pool starts, as the workers read the area ids.
    d->AssignAreas(soup);
    struct Tile {
        bool built = false;
        std::vector<TileLayer> layers;
    };
    std::vector<Tile> tiles(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
    int failed = -1;  // the first tile that could not be built
    // Rasterised on the pool, and handed to the cache and the mesh in the order a single thread
    // would: they number their tiles as they come, so the data is the same byte for byte.
    pool.ForEach(
        tw * th,
        [&](int i) {
            Tile& tile = tiles[static_cast<std::size_t>(i)];
            // Tiles are numbered row by row: with 3 across, tile 4 is x 1, y 1. Each job writes
            // only its own slot.
            tile.built = d->RasterizeTile(soup, triangleBounds, s, i % tw, i / tw, tile.layers);
        },
        [&](int i) {
            Tile& tile = tiles[static_cast<std::size_t>(i)];
            // After the first failure the remaining tiles are skipped, so `failed` keeps the first
            // one.
            bool built = failed < 0 && tile.built;
            for (std::size_t k = 0; built && k < tile.layers.size(); ++k) {
                TileLayer& layer = tile.layers[k];
                // The flag makes the cache free the bytes, but only once it has accepted them;
                // until then the layer's own pointer must keep them.
                built = dtStatusSucceed(
                    d->_tileCache->addTile(layer.data.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr));
                if (built) (void)layer.data.release();  // the cache owns it now
            }
            // Comes after all the tile's layers are added, since it builds a mesh tile from each
            // layer the cache holds at that place.
            if (built) d->_tileCache->buildNavMeshTilesAt(i % tw, i / tw, d->_navMesh.get());
            else if (failed < 0) failed = i;
        });
    if (failed >= 0) {
        error =
            "navigation: building tile " + std::to_string(failed % tw) + "," + std::to_string(failed / tw) + " failed";
        return nullptr;
    }

    d->_query.reset(dtAllocNavMeshQuery());
    d->_crowd.reset(dtAllocCrowd());
    if (!d->_query || dtStatusFailed(d->_query->init(d->_navMesh.get(), kMaxNodes)) || !d->_crowd ||
        !d->_crowd->init(kMaxAgents, kMaxAgentRadius, d->_navMesh.get())) {
        error = "navigation: could not set up the crowd";
        return nullptr;
    }
    // The crowd's filter gets the same flags and costs as our own, so agents and the queries here
    // agree on what is walkable and what it costs.
    for (dtQueryFilter* filter : {&d->_filter, d->_crowd->getEditableFilter(0)}) {
        filter->setIncludeFlags(kWalkFlag);
        for (std::size_t i = 0; i < d->_areaCosts.size(); ++i)
            filter->setAreaCost(static_cast<int>(i) + 1, d->_areaCosts[i]);
    }
    return d;
}

bool NavigationData::UpdateTiles() {
    // Raised even if the update then fails or finds nothing to do, as the mesh may have changed
    // part of the way.
    ++_revision;
    bool upToDate = false;
    // Each update rebuilds at most one tile; a handful of obstacles touch only a few.
    for (int i = 0; i < 256 && !upToDate; ++i)
        if (dtStatusFailed(_tileCache->update(0, _navMesh.get(), &upToDate))) return false;
    // False can also mean that 256 updates were not enough; the next call carries on from there.
    return upToDate;
}

bool NavigationData::Nearest(Vector3 p, Vector3 reach, dtPolyRef& ref, Vector3& onMesh) const {
    ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when nothing lies in reach, so both are
    // checked. On failure `ref` is 0 and `onMesh` is unchanged.
    if (dtStatusFailed(_query->findNearestPoly(&p.x, &reach.x, &_filter, &ref, nearest)) || !ref) return false;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavigationData::Connected(Vector3 from, Vector3 to) const {
    dtPolyRef start = 0, end = 0;
    Vector3 a, b;
    if (!Nearest(from, kAgentReach, start, a) || !Nearest(to, kAgentReach, end, b)) return false;
    // A search of its own: the crowd's query keeps a small node pool sized for steering.
    std::unique_ptr<dtNavMeshQuery, Deleter> query(dtAllocNavMeshQuery());
    // The most nodes Detour accepts, given its 16-bit node index.
    constexpr int kSearchNodes = 65535;
    if (!query || dtStatusFailed(query->init(_navMesh.get(), kSearchNodes))) return false;
    std::vector<dtPolyRef> path(kSearchNodes);
    int count = 0;
    const dtStatus status = query->findPath(start, end, &a.x, &b.x, &_filter, path.data(), &count, kSearchNodes);
    // Detour also succeeds when the goal is out of reach or the nodes run out, returning a path to
    // the closest polygon found and marking it partial.
    return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 &&
           path[static_cast<std::size_t>(count) - 1] == end;
}

// Counts the filled slots, so two floors in the same place count as two tiles.
int NavigationData::TileCount() const {
    int n = 0;
    // The const reference picks Detour's public getTile; the non-const overload is private.
    const dtNavMesh& mesh = *_navMesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) ++n;
    return n;
}

}  // namespace Engine::NavigationDetail
