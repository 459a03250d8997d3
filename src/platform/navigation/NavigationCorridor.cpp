#include "platform/navigation/NavigationCorridor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace Engine::NavigationDetail {
namespace {
/// The height the library finds inside a flat polygon without detail of its own (the tile cache
/// builds none: its triangles fan out from the corners): whether it interpolates on a triangle or
/// an edge, from equal heights it gets that height back, exactly. False for any other polygon.
bool FlatHeight(const dtMeshTile& tile, const dtPoly& poly, const float* verts, float& height) {
    if (poly.getType() != DT_POLYTYPE_GROUND || !tile.detailMeshes ||
        tile.detailMeshes[&poly - tile.polys].vertCount != 0)
        return false;
    const auto bits = std::bit_cast<std::uint32_t>(verts[1]);
    // Minus zero plus zero is plus zero: the interpolation would not give it back.
    if (bits == std::bit_cast<std::uint32_t>(-0.f)) return false;
    for (int i = 1; i < poly.vertCount; ++i)
        if (std::bit_cast<std::uint32_t>(verts[i * 3 + 1]) != bits) return false;
    height = verts[1];
    return true;
}
}  // namespace

bool MoveCorridor(dtPathCorridor& corridor, const float* position, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    const dtPolyRef first = corridor.getFirstPoly();
    const int count = corridor.getPathCount();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Whatever the library might refuse or treat otherwise goes to it, and so does a corridor too
    // full to be set back (setCorridor takes fewer polygons than the corridor holds).
    if (count >= kCorridorPolys || !dtVisfinite(position) || !dtVisfinite(corridor.getPos()) ||
        dtStatusFailed(query.getAttachedNavMesh()->getTileAndPolyByRef(first, &tile, &poly)) ||
        (poly->flags & filter.getIncludeFlags()) == 0 || (poly->flags & filter.getExcludeFlags()) != 0)
        return corridor.movePosition(position, &query, &filter);
    // The search's first look, on the same vertices: is the position inside the start polygon?
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int i = 0; i < poly->vertCount; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    const dtPolyRef* path = corridor.getPath();
    // A path that comes back to its first polygon is cut there by the merge: left to the library.
    if (!dtPointInPolygon(position, verts, poly->vertCount) || std::find(path + 1, path + count, first) != path + count)
        return corridor.movePosition(position, &query, &filter);
    // The position itself, at the polygon's height there (the old height where it has none).
    float placed[3];
    dtVcopy(placed, position);
    float height = corridor.getPos()[1];
    if (!FlatHeight(*tile, *poly, verts, height)) query.getPolyHeight(first, placed, &height);
    placed[1] = height;
    // The corridor sets its position only with reset, which drops the path and the target.
    std::array<dtPolyRef, kCorridorPolys> kept;
    std::copy_n(path, count, kept.begin());
    float target[3];
    dtVcopy(target, corridor.getTarget());
    corridor.reset(first, placed);
    corridor.setCorridor(target, kept.data(), count);
    return true;
}

void TakeShortcut(dtPathCorridor& corridor, const dtPolyRef* visited, int visitedCount, const float* next, float range,
                  dtNavMeshQuery& query, const dtQueryFilter& filter) {
    const int count = corridor.getPathCount();
    std::array<dtPolyRef, kCorridorPolys> path;
    std::copy_n(corridor.getPath(), count, path.begin());
    const int merged = dtMergeCorridorStartShortcut(path.data(), count, kCorridorPolys, visited, visitedCount);
    // setCorridor takes fewer polygons than the corridor holds; the corridor's own shortcut, which
    // writes its path in place, fills it. It casts the same ray again, which only such a long
    // corridor pays for.
    if (merged >= kCorridorPolys) {
        corridor.optimizePathVisibility(next, range, &query, &filter);
        return;
    }
    corridor.setCorridor(corridor.getTarget(), path.data(), merged);
}

}  // namespace Engine::NavigationDetail
