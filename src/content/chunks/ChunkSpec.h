#pragma once
// A chunk as an editor would author it: the box and selection values of its ChunkArea, the box
// pieces it is built of and its spawn points, all in the chunk's local space (origin at the centre
// of the box's bottom face, +z along the track).
#include <optional>
#include <variant>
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

// Track elements, placed on the chunk's floor unless said otherwise. Killing parts are drawn in the
// killing material and slowing ones in the retarding material, so a palette recolours them.

/// Coins evenly spaced from `from` to `to` (both included), each at its point's height.
struct CoinLine {
    Engine::Vector3 from;
    Engine::Vector3 to;
    int count;
};

/// A jump pad centred at (x, z).
struct JumpPad {
    float x, z;
};

/// A speed zone over the floor: a positive bonus is given once on entry, a negative one holds
/// while the runner is inside (a slowing patch).
struct SpeedZone {
    float x, z;
    Engine::Vector2 size;  // across, along
    float additionalSpeed;
};

/// A row of low boxes along z at x, each fading once a runner touches it.
struct FadeingPath {
    float x, fromZ, toZ;
    int count;
};

/// A bar that spins flat about a post at (x, z); it pushes runners but does not hurt them.
struct RotatingBar {
    float x, z, length, halfTurnSeconds;
    bool reverse = false;
};

/// A hammer standing on the rail at `side` (-1 left, +1 right) that slams down across its half of
/// the track, short of the middle, and rises again.
struct Hammer {
    float side, z, startDelay, swingSeconds;
};

/// A killing block sliding back and forth.
struct Mover {
    Engine::Vector3 center;  // bottom centre
    Engine::Vector3 size;
    Engine::Vector3 direction;
    float distance, seconds;
};

/// A patch of spikes that rise from the floor, stand, and sink back, all patches in one rhythm;
/// bots path around them while raised.
struct Spikes {
    float x, z;
    Engine::Vector2 size;  // across, along
};

/// A pressure plate across the track at `plateZ`; the first runner on it drops the rocks held
/// `height` above the floor at (x, rockZ) for each x.
struct FallingRocksTrap {
    float plateZ, rockZ, height;
    std::vector<float> rockXs;
};

/// A rope hanging from a beam at `z`; the first runner to reach it is carried along the track.
struct RopeSwing {
    float z, gripHeight, seconds;
};

/// The finish line across the track at `z`, under the arch.
struct FinishLine {
    float z;
};

using ChunkElement = std::variant<CoinLine, JumpPad, SpeedZone, FadeingPath, RotatingBar, Hammer, Mover, Spikes,
                                  FallingRocksTrap, RopeSwing, FinishLine>;

enum class ChunkSet { Start, Finish, Regular, Bonus };

struct ChunkSpec {
    /// Name of the template's root object; the resource is "Chunks/<name>".
    const char* name;
    ChunkSet set;
    Engine::Vector3 size;
    float randomWeight;
    int difficulty;
    std::vector<ChunkPiece> pieces;
    std::vector<ChunkElement> elements = {};
    /// Where the player's runner appears (start chunk only).
    std::optional<Engine::Vector3> playerSpawnPoint = std::nullopt;
    /// Bot spawn places on the start chunk, bot destinations on the finish chunk.
    std::vector<Engine::Vector3> aiSpawnPoints = {};
};

}  // namespace Tarvex::Content
