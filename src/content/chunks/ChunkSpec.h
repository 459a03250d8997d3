#pragma once
// A chunk as an editor would author it: the box and selection values of its ChunkArea, the box
// pieces it is built of and its spawn points, all in the chunk's local space (origin at the centre
// of the box's bottom face, +z along the track).
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace Tarvex::Content {

enum class PieceKind {
    Ground,          // floor, ramps and platforms, in the ground material
    StaticObstacle,  // pillars, walls and blocks to run around
    Trim,            // rails and the finish arch
};

struct ChunkPiece {
    const char* name;
    PieceKind kind;
    Engine::Vector3 center;
    Engine::Vector3 size;
    /// Degrees about x; a negative pitch lifts the piece's +z end.
    float pitch = 0;
};

enum class ChunkSet { Start, Finish, Regular, Bonus };

struct ChunkSpec {
    /// Name of the template's root object; the resource is "Chunks/<name>".
    const char* name;
    ChunkSet set;
    Engine::Vector3 size;
    float randomWeight;
    int difficulty;
    std::vector<ChunkPiece> pieces;
    /// Where the player's runner appears (start chunk only).
    std::optional<Engine::Vector3> playerSpawnPoint = std::nullopt;
    /// Bot spawn places on the start chunk, bot destinations on the finish chunk.
    std::vector<Engine::Vector3> aiSpawnPoints = {};
};

}  // namespace Tarvex::Content
