#include "content/chunks/ChunkDefinitions.h"

#include <cmath>
#include <initializer_list>

namespace Tarvex::Content {
namespace {

using Engine::Vector3;
using Pieces = std::vector<ChunkPiece>;

constexpr float kTop = ChunkDefinitions::kGroundTop;
constexpr float kInner = ChunkDefinitions::kInnerHalfWidth;
constexpr float kRailWidth = ChunkDefinitions::kWidth / 2 - kInner;
constexpr float kRailX = kInner + kRailWidth / 2;
constexpr float kWallHeight = 1.5f;
constexpr float kWallThickness = 0.8f;
constexpr float kRampThickness = 0.4f;

Pieces Join(std::initializer_list<Pieces> parts) {
    Pieces all;
    for (const Pieces& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

/// The floor slab and the two rails beside it, `railTop` above the chunk's bottom.
Pieces Track(float length, float railTop) {
    const float railHeight = railTop - kTop;
    return {{"Ground", PieceKind::Ground, {0, kTop / 2, 0}, {ChunkDefinitions::kWidth, kTop, length}},
            {"RailL", PieceKind::Trim, {-kRailX, kTop + railHeight / 2, 0}, {kRailWidth, railHeight, length}},
            {"RailR", PieceKind::Trim, {kRailX, kTop + railHeight / 2, 0}, {kRailWidth, railHeight, length}}};
}

/// A box of `size` standing on a surface at height `base`.
ChunkPiece Block(const char* name, float x, float z, Vector3 size, float base = kTop) {
    return {name, PieceKind::StaticObstacle, {x, base + size.y / 2, z}, size};
}

/// A wall across the track from x `from` to `to`.
ChunkPiece Wall(const char* name, float from, float to, float z) {
    return Block(name, (from + to) / 2, z, {to - from, kWallHeight, kWallThickness});
}

/// A tilted slab between the rails whose top face runs from (z0, y0) to (z1, y1).
ChunkPiece Ramp(const char* name, float z0, float y0, float z1, float y1) {
    const float angle = std::atan2(y1 - y0, z1 - z0);
    const Vector3 up{0, std::cos(angle), -std::sin(angle)};
    const Vector3 topCenter{0, (y0 + y1) / 2, (z0 + z1) / 2};
    return {name, PieceKind::Ground, topCenter - up * (kRampThickness / 2),
            {2 * kInner, kRampThickness, std::hypot(z1 - z0, y1 - y0)}, -glm::degrees(angle)};
}

/// Up a ramp from z `start` to a platform `top` high over [platformStart, platformEnd], down to `end`.
Pieces Hill(float start, float platformStart, float platformEnd, float end, float top) {
    const float height = top - kTop;
    return {Ramp("RampUp", start, kTop, platformStart, top),
            {"Platform", PieceKind::Ground, {0, kTop + height / 2, (platformStart + platformEnd) / 2},
             {2 * kInner, height, platformEnd - platformStart}},
            Ramp("RampDown", platformEnd, top, end, kTop)};
}

std::vector<ChunkSpec> Build() {
    using enum ChunkSet;
    constexpr float kWide = ChunkDefinitions::kWidth;
    return {
        // Start chunk: the player in front, the bots beside and behind it.
        {.name = "Default",
         .set = Start,
         .size = {kWide, 1.0f, 20},
         .randomWeight = 1.0f,
         .difficulty = 0,
         .pieces = Track(20, 1.0f),
         .playerSpawnPoint = Vector3{0, kTop, -2},
         .aiSpawnPoints = {{-3.4f, kTop, -2}, {-1.7f, kTop, -2}, {1.7f, kTop, -2}, {3.4f, kTop, -2},
                           {-1.7f, kTop, -4}, {1.7f, kTop, -4}}},
        // Finish: the arch at z -3, the bots' destinations in two rows past it.
        {.name = "Finish",
         .set = Finish,
         .size = {kWide, 5.5f, 20},
         .randomWeight = 1.0f,
         .difficulty = 0,
         .pieces = Join({Track(20, 1.0f),
                         {{"ArchPostL", PieceKind::Trim, {-kRailX, 2.75f, -3}, {kRailWidth, 4.5f, 0.6f}},
                          {"ArchPostR", PieceKind::Trim, {kRailX, 2.75f, -3}, {kRailWidth, 4.5f, 0.6f}},
                          {"ArchBeam", PieceKind::Trim, {0, 5.25f, -3}, {kWide, 0.5f, 0.6f}}}}),
         .aiSpawnPoints = {{-3.6f, kTop, 2}, {-1.2f, kTop, 2}, {1.2f, kTop, 2}, {3.6f, kTop, 2},
                           {-3.6f, kTop, 5}, {-1.2f, kTop, 5}, {1.2f, kTop, 5}, {3.6f, kTop, 5}}},

        // Band 0: one thing to steer around.
        {.name = "Pillars",
         .set = Regular,
         .size = {kWide, 2.5f, 20},
         .randomWeight = 1.0f,
         .difficulty = 0,
         .pieces = Join({Track(20, 1.0f),
                         {Block("PillarL", -2.5f, -4, {1.2f, 2, 1.2f}), Block("PillarR", 2.5f, 0, {1.2f, 2, 1.2f}),
                          Block("PillarC", 0, 5, {1.2f, 2, 1.2f})}})},
        {.name = "Narrow",
         .set = Regular,
         .size = {kWide, 2.0f, 20},
         .randomWeight = 0.6f,
         .difficulty = 0,
         .pieces = Join({Track(20, 1.0f),
                         {Block("NarrowL", -3.5f, 0, {3.4f, kWallHeight, 8}),
                          Block("NarrowR", 3.5f, 0, {3.4f, kWallHeight, 8})}})},
        {.name = "Ramp",
         .set = Regular,
         .size = {kWide, 2.0f, 24},
         .randomWeight = 0.5f,
         .difficulty = 0,
         .pieces = Join({Track(24, 2.0f), Hill(-8, -3, 3, 8, 1.5f)})},

        // Band 1: a line to pick.
        {.name = "Slalom",
         .set = Regular,
         .size = {kWide, 2.0f, 24},
         .randomWeight = 1.0f,
         .difficulty = 1,
         .pieces = Join({Track(24, 1.0f),
                         {Wall("WallL1", -kInner, 2.0f, -6), Wall("WallR", -2.0f, kInner, 0),
                          Wall("WallL2", -kInner, 2.0f, 6)}})},
        {.name = "RampPillars",
         .set = Regular,
         .size = {kWide, 3.0f, 28},
         .randomWeight = 0.7f,
         .difficulty = 1,
         .pieces = Join({Track(28, 2.0f), Hill(-10, -5, 5, 10, 1.5f),
                         {Block("PillarL", -2.5f, -1.5f, {1.2f, 1.5f, 1.2f}, 1.5f),
                          Block("PillarR", 2.5f, 2, {1.2f, 1.5f, 1.2f}, 1.5f)}})},
        {.name = "Gates",
         .set = Regular,
         .size = {kWide, 2.0f, 20},
         .randomWeight = 0.5f,
         .difficulty = 1,
         .pieces = Join({Track(20, 1.0f),
                         {Wall("GateL", -kInner, -1.2f, -3), Wall("GateR", 1.2f, kInner, -3),
                          Wall("GateC", -2.8f, 2.8f, 4)}})},

        // Band 2: several in a row.
        {.name = "Maze",
         .set = Regular,
         .size = {kWide, 2.0f, 28},
         .randomWeight = 1.0f,
         .difficulty = 2,
         .pieces = Join({Track(28, 1.0f),
                         {Wall("Wall1", -kInner, 2.8f, -8), Wall("Wall2", -2.8f, kInner, -2),
                          Wall("Wall3L", -kInner, -1.2f, 4), Wall("Wall3R", 1.2f, kInner, 4),
                          Wall("Wall4", -2.8f, 2.8f, 9)}})},
        {.name = "Corridor",
         .set = Regular,
         .size = {kWide, 2.0f, 24},
         .randomWeight = 0.6f,
         .difficulty = 2,
         .pieces = Join({Track(24, 1.0f),
                         {Block("CorridorL", -3.2f, -1, {4, kWallHeight, 10}),
                          Block("CorridorR", 3.2f, -1, {4, kWallHeight, 10}),
                          Block("PillarL", -3, 8, {1.2f, kWallHeight, 1.2f}),
                          Block("PillarR", 3, 8, {1.2f, kWallHeight, 1.2f})}})},
        {.name = "HighRamp",
         .set = Regular,
         .size = {kWide, 3.0f, 30},
         .randomWeight = 0.5f,
         .difficulty = 2,
         .pieces = Join({Track(30, 2.5f), Hill(-12, -6, 6, 12, 2.0f),
                         {Block("NarrowL", -3.35f, 0, {3.7f, 1, 4}, 2.0f),
                          Block("NarrowR", 3.35f, 0, {3.7f, 1, 4}, 2.0f)}})},

        // Bonus levels: open track for the pickups placed later.
        {.name = "BonusStraight",
         .set = Bonus,
         .size = {kWide, 1.0f, 20},
         .randomWeight = 1.0f,
         .difficulty = 0,
         .pieces = Track(20, 1.0f)},
        {.name = "BonusHill",
         .set = Bonus,
         .size = {kWide, 2.0f, 24},
         .randomWeight = 0.6f,
         .difficulty = 0,
         .pieces = Join({Track(24, 2.0f), Hill(-10, -2, 2, 10, 1.5f)})},
        {.name = "BonusLanes",
         .set = Bonus,
         .size = {kWide, 1.0f, 24},
         .randomWeight = 0.5f,
         .difficulty = 0,
         .pieces = Join({Track(24, 1.0f),
                         {Block("DividerL", -1.75f, 0, {0.3f, 0.5f, 16}),
                          Block("DividerR", 1.75f, 0, {0.3f, 0.5f, 16})}})},
    };
}

}  // namespace

const std::vector<ChunkSpec>& ChunkDefinitions::All() {
    static const std::vector<ChunkSpec> all = Build();
    return all;
}

}  // namespace Tarvex::Content
