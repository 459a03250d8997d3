#pragma once
// Chooses the autopilot's line ahead of a runner. A grid of cells (lanes across the track, rows
// along it) is probed with downward rays, the way a player reads the track ahead:
//   - ground (or a trigger over it that does nothing harmful) is free; a coin is better than free;
//   - a solid that is not ground (walls, rails, pillars, moving blocks) or no ground at all blocks;
//   - ground that rises by more than a step from one row to the next is a wall too;
//   - a killing part (its contact component), or a trigger that kills, blocks and makes its
//     neighbourhood costly, since it moves;
//   - a sliding obstacle is marked where it will be when the runner reaches its row, not where it
//     is now; a hammer, across the whole reach of its strike;
//   - solid things over the runner's head are passed under;
//   - other runners are looked through.
// The cheapest line from the runner's lane to the far row, moving at most kMaxLaneChange lanes per
// row, wins;
// the planner answers with the x of that line a few rows ahead.
//
// What the rays hit is sorted out once per object and look ahead (many rays meet the same ground),
// and the movers of the level are listed once per chunk (TrackMovers).
#include <vector>

#include "game/autopilot/TrackMovers.h"
#include "platform/core/Math.h"

namespace Tarvex {

class PathPlanner {
public:
    static constexpr int kLanes = 19;
    static constexpr float kLaneWidth = 0.5f;
    static constexpr int kRows = 14;
    static constexpr float kRowLength = 1.f;
    /// The row whose lane the runner heads for.
    static constexpr int kAimRow = 2;

    /// Highest rise of the ground between two rows that a runner takes in its stride.
    static constexpr float kStep = 0.5f;

    /// `Bonus`: a coin or a speed-up zone, worth steering for.
    enum class Cell { Free, Bonus, Slow, Hazard, Blocked };
    struct Probed {
        Cell cell = Cell::Free;
        /// Height of the ground found.
        float height = 0;
    };

    /// Lanes a runner can cross within one row at full steering.
    static constexpr int kMaxLaneChange = 2;

    /// The x to head for now, for a runner at `position` running at `speed` along the track.
    float TargetX(Engine::Vector3 position, float speed);
    /// The x of lane `lane` (0 is the leftmost).
    static float LaneX(int lane);

private:
    /// What a probe needs to know of an object a ray hit.
    struct Seen {
        const Engine::GameObject* object = nullptr;
        /// Part of a slider, hammer or spikes: marked by its motion, looked through.
        bool marked = false;
        bool kills = false;
        bool runner = false;
        bool ground = false;
        /// A zone that slows.
        bool slow = false;
        /// A coin or a speed zone.
        bool bonus = false;
    };

    /// What a downward ray finds at (x, z), for a runner whose feet are at height `feetY`.
    Probed Probe(float x, float z, float feetY);
    /// `object` sorted out, once per look ahead.
    Seen SeenAs(const Engine::GameObject& object);

    std::vector<Seen> _seen;
    TrackMovers _movers;
};

}  // namespace Tarvex
