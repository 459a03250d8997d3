#pragma once
// Internal: changes made to a crowd agent's corridor outside the crowd's own update.
//
// Moving it to a position handed in from outside (where physics put the body): most such moves
// stay inside the corridor's first polygon, where Detour's search along the surface ends at the
// position itself and leaves the path as it was; those are placed without the search and its merge
// of the polygons it walked, which were most of the move's work.
#include "platform/navigation/NavigationData.h"

namespace Engine::NavigationDetail {

/// The polygons a crowd agent's corridor holds (dtCrowd::init gives each this many).
constexpr int kCorridorPolys = 256;

/// Moves the start of `corridor` (one holding kCorridorPolys polygons) to `position` along the
/// mesh, leaving it bit for bit as dtPathCorridor::movePosition does; false where that fails.
bool MoveCorridor(dtPathCorridor& corridor, const float* position, dtNavMeshQuery& query, const dtQueryFilter& filter);

/// Cuts the start of `corridor` (one holding kCorridorPolys polygons) short along `visited`, the
/// polygons crossed by the ray that dtPathCorridor::optimizePathVisibility would cast towards
/// `next` within `range`, which went through more than one of them to (nearly) its end; leaves the
/// corridor bit for bit as that shortcut does.
void TakeShortcut(dtPathCorridor& corridor, const dtPolyRef* visited, int visitedCount, const float* next, float range,
                  dtNavMeshQuery& query, const dtQueryFilter& filter);

}  // namespace Engine::NavigationDetail
