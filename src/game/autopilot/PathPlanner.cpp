#include "game/autopilot/PathPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "game/race/GameManager.h"
#include "game/race/LavaWave.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/PersonController.h"
#include "game/track/Coin.h"
#include "game/track/DeathOnCollision.h"
#include "game/track/DeathOnContact.h"
#include "game/track/HammerObstacle.h"
#include "game/track/MovingObstacle.h"
#include "game/track/SpikesObstacle.h"
#include "game/track/SpeedBonus.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RaycastHit.h"

namespace Tarvex {
namespace {

/// High enough to see what hangs over the track before it drops (rocks).
constexpr float kLookAbove = 5.5f;
/// Solid things higher than this over the runner's feet are passed under (the finish arch).
constexpr float kHeadroom = 2.2f;
constexpr float kLookDepth = 6.f;
/// Rays that pass a trigger or a runner go on below it; more layers than this are not looked at.
constexpr int kMaxLayersSeen = 4;

constexpr float kBlocked = 1e6f;
constexpr float kHazard = 1e5f;
constexpr float kNearHazard = 40.f;
constexpr float kNearBlocked = 8.f;
constexpr float kBonus = -3.f;
constexpr float kSlow = 4.f;
constexpr float kLaneChange = 0.4f;
constexpr float kOffCentre = 0.05f;

using Grid = std::array<std::array<PathPlanner::Cell, PathPlanner::kLanes>, PathPlanner::kRows>;
using Costs = std::array<std::array<float, PathPlanner::kLanes>, PathPlanner::kRows>;

float RowZ(Engine::Vector3 position, int row) {
    return position.z + (static_cast<float>(row) + 0.5f) * PathPlanner::kRowLength;
}

constexpr float kMargin = 0.6f;  // the runner's half width and a little more

/// Marks as hazards the cells of the rows within `halfDepth` (and `margin`) of `z` whose lanes
/// `covers`.
template <class Covers>
void MarkRows(Grid& grid, Engine::Vector3 position, float z, float halfDepth, float margin, Covers&& covers) {
    for (int row = 0; row < PathPlanner::kRows; ++row) {
        const float rowZ = RowZ(position, row);
        if (std::abs(rowZ - z) > halfDepth + margin + PathPlanner::kRowLength / 2) continue;
        for (int lane = 0; lane < PathPlanner::kLanes; ++lane)
            if (covers(row, PathPlanner::LaneX(lane))) grid[row][lane] = PathPlanner::Cell::Hazard;
    }
}

/// A hammer strikes across the track as far as it is long, from the rail it stands at.
void MarkHammer(Grid& grid, Engine::Vector3 position, const HammerObstacle& hammer) {
    const DeathOnCollision* strike = hammer.settings.deathOnCollision.Get();
    const Engine::BoxCollider* box = strike ? strike->GetComponent<Engine::BoxCollider>() : nullptr;
    if (!box) return;
    const Engine::Vector3 size = box->Size();
    const Engine::Vector3 base = hammer.GetTransform().Position();
    MarkRows(grid, position, base.z, std::max(size.x, size.z) / 2, kMargin,
             [&](int, float x) { return std::abs(x - base.x) < size.y + kMargin; });
}

/// A sliding obstacle marks the cells it will cover around the time the runner gets to its row.
void MarkSlider(Grid& grid, Engine::Vector3 position, float speed, const MovingObstacle& slider) {
    constexpr std::array<float, 5> kTiming{-0.4f, -0.2f, 0.f, 0.2f, 0.4f};  // seconds around the arrival
    const Engine::BoxCollider* box = slider.GetComponent<Engine::BoxCollider>();
    const Engine::Vector3 half = (box ? box->Size() : Engine::Vector3(1)) * 0.5f;
    MarkRows(grid, position, slider.GetTransform().Position().z, half.z, kMargin, [&](int row, float x) {
        const float arrival = (RowZ(position, row) - position.z) / speed;
        for (float offset : kTiming)
            if (std::abs(x - slider.PositionIn(std::max(0.f, arrival + offset)).x) < half.x + kMargin) return true;
        return false;
    });
}

/// Spikes are marked raised or not: sunk in the floor they cannot be seen, and they rise fast. They
/// stand still, so only the runner's own half width is kept from them.
void MarkSpikes(Grid& grid, Engine::Vector3 position, const SpikesObstacle& spikes) {
    constexpr float kHalfWidth = 0.3f;
    const Engine::NavigationObstacle* area = spikes.settings.navigationObstacle.Get();
    if (!area) return;
    const Engine::Vector3 centre = area->GetTransform().Position() + area->Center();
    const Engine::Vector3 half = area->Size() * 0.5f;
    MarkRows(grid, position, centre.z, half.z, kHalfWidth,
             [&](int, float x) { return std::abs(x - centre.x) < half.x + kHalfWidth; });
}

/// A loose killer (a released rock) is marked along the way its velocity takes it, up to the time
/// the runner gets to each row.
void MarkLoose(Grid& grid, Engine::Vector3 position, float speed, const DeathOnCollision& killer) {
    const Engine::Rigidbody* body = killer.GetComponent<Engine::Rigidbody>();
    if (!body || body->IsKinematic()) return;
    const Engine::Vector3 from = killer.GetTransform().Position();
    const Engine::Vector3 velocity = body->Velocity();
    constexpr float kRadius = 0.6f;
    for (int row = 0; row < PathPlanner::kRows; ++row) {
        const float rowZ = RowZ(position, row);
        const float arrival = (rowZ - position.z) / speed;
        for (float t : {0.f, arrival / 2, arrival}) {
            const Engine::Vector3 at = from + velocity * t;
            if (std::abs(rowZ - at.z) > kRadius + kMargin + PathPlanner::kRowLength / 2) continue;
            for (int lane = 0; lane < PathPlanner::kLanes; ++lane)
                if (std::abs(PathPlanner::LaneX(lane) - at.x) < kRadius + kMargin)
                    grid[row][lane] = PathPlanner::Cell::Hazard;
        }
    }
}

/// The moving killers of the chunks ahead, by what is known of their motion.
void MarkMovers(Grid& grid, Engine::Vector3 position, float speed, TrackMovers& movers) {
    const GameManager* manager = GameManager::Instance();
    const LevelsGenerator* generator = manager ? manager->LevelsGenerator() : nullptr;
    const Level* level = generator ? generator->CurrentLevel() : nullptr;
    if (!level || speed <= 0) return;
    const float farZ = RowZ(position, PathPlanner::kRows);
    for (const TrackMovers::Chunk& chunk : movers.Of(*level)) {
        for (const auto& ref : chunk.hammers)
            if (const HammerObstacle* hammer = TrackMovers::Active(ref)) MarkHammer(grid, position, *hammer);
        for (const auto& ref : chunk.spikes)
            if (const SpikesObstacle* spikes = TrackMovers::Active(ref)) MarkSpikes(grid, position, *spikes);
        for (const auto& ref : chunk.killers)
            if (const DeathOnCollision* killer = TrackMovers::Active(ref)) MarkLoose(grid, position, speed, *killer);
        for (const auto& ref : chunk.sliders) {
            const MovingObstacle* slider = TrackMovers::Active(ref);
            if (!slider) continue;
            const float z = slider->GetTransform().Position().z;
            if (z > position.z - 2 && z < farZ + 2) MarkSlider(grid, position, speed, *slider);
        }
    }
}

bool Kills(const Engine::GameObject& object) {
    const DeathOnContact* contact = object.GetComponentInParent<DeathOnContact>();
    return contact != nullptr || object.GetComponent<LavaWave>() != nullptr;
}

float OwnCost(PathPlanner::Cell cell) {
    switch (cell) {
        case PathPlanner::Cell::Free: return 0;
        case PathPlanner::Cell::Bonus: return kBonus;
        case PathPlanner::Cell::Slow: return kSlow;
        case PathPlanner::Cell::Hazard: return kHazard;
        case PathPlanner::Cell::Blocked: return kBlocked;
    }
    return 0;
}

/// Each cell's own cost plus the cost of standing next to something solid or deadly: a runner is
/// wider than a lane, and deadly things move.
Costs CellCosts(const Grid& grid) {
    Costs costs{};
    for (int row = 0; row < PathPlanner::kRows; ++row)
        for (int lane = 0; lane < PathPlanner::kLanes; ++lane) {
            float cost = OwnCost(grid[row][lane]);
            for (int dr = -1; dr <= 1; ++dr)
                for (int dl = -1; dl <= 1; ++dl) {
                    const int r = row + dr, l = lane + dl;
                    if ((dr == 0 && dl == 0) || r < 0 || r >= PathPlanner::kRows || l < 0 || l >= PathPlanner::kLanes)
                        continue;
                    // A lane beside a killer on the same row is within the runner's reach.
                    if (grid[r][l] == PathPlanner::Cell::Hazard) cost += dr == 0 ? kHazard / 2 : kNearHazard;
                    else if (grid[r][l] == PathPlanner::Cell::Blocked && dr == 0) cost += kNearBlocked;
                }
            costs[row][lane] = cost + kOffCentre * std::abs(PathPlanner::LaneX(lane));
        }
    return costs;
}

}  // namespace

float PathPlanner::LaneX(int lane) { return (static_cast<float>(lane) - (kLanes - 1) / 2.f) * kLaneWidth; }

PathPlanner::Seen PathPlanner::SeenAs(const Engine::GameObject& object) {
    for (const Seen& seen : _seen)
        if (seen.object == &object) return seen;
    const SpeedBonus* zone = object.GetComponent<SpeedBonus>();
    Seen& seen = _seen.emplace_back();
    seen.object = &object;
    seen.marked = object.GetComponentInParent<MovingObstacle>() != nullptr ||
                  object.GetComponentInParent<HammerObstacle>() != nullptr ||
                  object.GetComponentInParent<SpikesObstacle>() != nullptr;
    seen.kills = Kills(object);
    seen.runner = object.GetComponentInParent<PersonController>() != nullptr;
    seen.ground = object.Layer() == Engine::Layers::kGround;
    seen.slow = zone && zone->settings.additionalSpeed < 0;
    seen.bonus = zone || object.GetComponent<Coin>() != nullptr;
    return seen;
}

PathPlanner::Probed PathPlanner::Probe(float x, float z, float feetY) {
    Engine::Vector3 origin{x, feetY + kLookAbove, z};
    float depth = kLookDepth;
    Cell found = Cell::Free;
    for (int seen = 0; seen < kMaxLayersSeen; ++seen) {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(origin, -Engine::Math::kUp, hit, depth, Engine::Layers::kAllLayers,
                                      Engine::QueryTriggerInteraction::Collide))
            return {Cell::Blocked};  // no ground: a fall
        const Seen object = SeenAs(*hit.gameObject);
        // Sliders and hammers are marked by their motion (MarkMovers), not where they are now.
        if (!object.marked && object.kills) return {Cell::Hazard, hit.point.y};
        const bool overhead = hit.point.y > feetY + kHeadroom;
        const bool passThrough =
            object.marked || overhead || (hit.collider && hit.collider->IsTrigger()) || object.runner;
        if (!passThrough) return {object.ground ? found : Cell::Blocked, hit.point.y};
        if (object.slow) found = Cell::Slow;
        else if (found == Cell::Free && object.bonus) found = Cell::Bonus;
        const float below = hit.distance + 0.01f;
        origin.y -= below;
        depth -= below;
        if (depth <= 0) return {Cell::Blocked};
    }
    return {found, origin.y};
}

float PathPlanner::TargetX(Engine::Vector3 position, float speed) {
    // Objects may come and go between two looks ahead; within one, nothing changes.
    _seen.clear();
    Grid grid{};
    std::array<float, kLanes> previousHeight;
    previousHeight.fill(position.y);
    for (int row = 0; row < kRows; ++row)
        for (int lane = 0; lane < kLanes; ++lane) {
            const Probed probed = Probe(LaneX(lane), RowZ(position, row), position.y);
            Cell cell = probed.cell;
            // The step rule is for the ground; a killer stays a killer, however high it hangs.
            const bool ground = cell != Cell::Blocked && cell != Cell::Hazard;
            if (ground && probed.height - previousHeight[lane] > kStep) cell = Cell::Blocked;
            if (ground) previousHeight[lane] = probed.height;
            grid[row][lane] = cell;
        }
    MarkMovers(grid, position, speed, _movers);
    const Costs costs = CellCosts(grid);

    // Cheapest way from each cell to the far row.
    Costs best{};
    std::array<std::array<int, kLanes>, kRows> next{};
    best[kRows - 1] = costs[kRows - 1];
    for (int row = kRows - 2; row >= 0; --row)
        for (int lane = 0; lane < kLanes; ++lane) {
            float bestNext = std::numeric_limits<float>::infinity();
            for (int dl = -kMaxLaneChange; dl <= kMaxLaneChange; ++dl) {
                const int l = lane + dl;
                if (l < 0 || l >= kLanes) continue;
                const float through = best[row + 1][l] + kLaneChange * static_cast<float>(dl * dl);
                if (through < bestNext) {
                    bestNext = through;
                    next[row][lane] = l;
                }
            }
            best[row][lane] = costs[row][lane] + bestNext;
        }

    int lane = static_cast<int>(std::lround(position.x / kLaneWidth + (kLanes - 1) / 2.f));
    lane = std::clamp(lane, 0, kLanes - 1);
    // The first row may already be beside the runner: it starts from the best of its neighbours.
    int start = lane;
    for (int dl = -1; dl <= 1; ++dl)
        if (const int l = lane + dl; l >= 0 && l < kLanes && best[0][l] < best[0][start]) start = l;
    lane = start;
    for (int row = 0; row < kAimRow; ++row) lane = next[row][lane];
    return LaneX(lane);
}

}  // namespace Tarvex
