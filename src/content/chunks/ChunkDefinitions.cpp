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
// Coins float at a running runner's chest; coins at kAirCoin are only reached in a jump.
constexpr float kCoin = kTop + 0.9f;
constexpr float kAirCoin = kTop + 3.0f;

/// A line of coins at height y along z at x.
CoinLine Coins(float x, float y, float fromZ, float toZ, int count) { return {{x, y, fromZ}, {x, y, toZ}, count}; }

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
    return {name,
            PieceKind::Ground,
            topCenter - up * (kRampThickness / 2),
            {2 * kInner, kRampThickness, std::hypot(z1 - z0, y1 - y0)},
            -glm::degrees(angle)};
}

/// Up a ramp from z `start` to a platform `top` high over [platformStart, platformEnd], down to `end`.
Pieces Hill(float start, float platformStart, float platformEnd, float end, float top) {
    const float height = top - kTop;
    return {Ramp("RampUp", start, kTop, platformStart, top),
            {"Platform",
             PieceKind::Ground,
             {0, kTop + height / 2, (platformStart + platformEnd) / 2},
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
         .size = {kWide, 2.0f, 20},
         .randomWeight = 1.0f,
         .difficulty = 0,
         .pieces = Track(20, 1.0f),
         .elements = {Coins(0, kCoin, 3, 8, 4)},
         .playerSpawnPoint = Vector3{0, kTop, -2},
         .aiSpawnPoints = {{-3.4f, kTop, -2},
                           {-1.7f, kTop, -2},
                           {1.7f, kTop, -2},
                           {3.4f, kTop, -2},
                           {-1.7f, kTop, -4},
                           {1.7f, kTop, -4}}},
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
         .elements = {FinishLine{-3}},
         .aiSpawnPoints = {{-3.6f, kTop, 2},
                           {-1.2f, kTop, 2},
                           {1.2f, kTop, 2},
                           {3.6f, kTop, 2},
                           {-3.6f, kTop, 5},
                           {-1.2f, kTop, 5},
                           {1.2f, kTop, 5},
                           {3.6f, kTop, 5}}},

        // Band 0: one thing to steer around.
        {.name = "Pillars",
         .set = Regular,
         .size = {kWide, 2.5f, 20},
         .randomWeight = 1.0f,
         .difficulty = 0,
         .pieces = Join({Track(20, 1.0f),
                         {Block("PillarL", -2.5f, -4, {1.2f, 2, 1.2f}), Block("PillarR", 2.5f, 0, {1.2f, 2, 1.2f}),
                          Block("PillarC", 0, 5, {1.2f, 2, 1.2f})}}),
         .elements = {SpeedZone{0, -8, {3, 1.5f}, 4}, Coins(2.5f, kCoin, -7, -2.5f, 4), Coins(-2.5f, kCoin, 0, 3.5f, 3),
                      RotatingBar{0, 7.8f, 3.2f, 2.0f}}},
        {.name = "Narrow",
         .set = Regular,
         .size = {kWide, 4.0f, 20},
         .randomWeight = 0.6f,
         .difficulty = 0,
         .pieces = Join(
             {Track(20, 1.0f),
              {Block("NarrowL", -3.5f, 0, {3.4f, kWallHeight, 8}), Block("NarrowR", 3.5f, 0, {3.4f, kWallHeight, 8})}}),
         // Mud in the gap with a path of fading boxes over it: only the first runner keeps its pace.
         // Or the pad to the left, over the wall and its coins.
         .elements = {SpeedZone{0, 0, {3.6f, 8}, -4}, FadeingPath{0, -4, 4, 5}, JumpPad{-3.5f, -7.5f},
                      Coins(-3.5f, kAirCoin, -4, 0, 3), Coins(3.5f, kCoin, -8, -5.5f, 2)}},
        {.name = "Ramp",
         .set = Regular,
         .size = {kWide, 3.0f, 24},
         .randomWeight = 0.5f,
         .difficulty = 0,
         .pieces = Join({Track(24, 2.0f), Hill(-8, -3, 3, 8, 1.5f)}),
         .elements = {SpeedZone{0, -10.5f, {3, 1.5f}, 4}, Coins(0, 1.5f + 0.9f, -2.5f, 2.5f, 3),
                      Coins(-3, kCoin, 9, 11, 2), Coins(3, kCoin, 9, 11, 2)}},

        // Band 1: a line to pick.
        {.name = "Slalom",
         .set = Regular,
         .size = {kWide, 6.0f, 24},
         .randomWeight = 1.0f,
         .difficulty = 1,
         .pieces = Join(
             {Track(24, 1.0f),
              {Wall("WallL1", -kInner, 2.0f, -6), Wall("WallR", -2.0f, kInner, 0), Wall("WallL2", -kInner, 2.0f, 6)}}),
         .elements = {Hammer{1, -9.5f, 0.5f, 0.7f}, Spikes{-3.5f, 3, {2.5f, 1.5f}}, Coins(3.6f, kCoin, -7.5f, -4.5f, 3),
                      Coins(-3.6f, kCoin, -1.5f, 1.5f, 3), Coins(3.6f, kCoin, 4.5f, 7.5f, 3)}},
        {.name = "RampPillars",
         .set = Regular,
         .size = {kWide, 3.0f, 28},
         .randomWeight = 0.7f,
         .difficulty = 1,
         .pieces = Join({Track(28, 2.0f),
                         Hill(-10, -5, 5, 10, 1.5f),
                         {Block("PillarL", -2.5f, -1.5f, {1.2f, 1.5f, 1.2f}, 1.5f),
                          Block("PillarR", 2.5f, 2, {1.2f, 1.5f, 1.2f}, 1.5f)}}),
         .elements = {Coins(0, 1.5f + 0.9f, -4, 4, 4), Mover{{-3.5f, 0, 11.5f}, {1.2f, 1, 1.2f}, {1, 0, 0}, 7, 1.6f}}},
        {.name = "Gates",
         .set = Regular,
         .size = {kWide, 2.0f, 20},
         .randomWeight = 0.5f,
         .difficulty = 1,
         .pieces = Join(
             {Track(20, 1.0f),
              {Wall("GateL", -kInner, -1.2f, -3), Wall("GateR", 1.2f, kInner, -3), Wall("GateC", -2.8f, 2.8f, 4)}}),
         .elements = {Mover{{-2.5f, 0, 0.5f}, {1, 1, 1}, {1, 0, 0}, 5, 1.2f}, Coins(0, kCoin, -7, -3, 3),
                      Coins(-4, kCoin, 5, 8, 2), Coins(4, kCoin, 5, 8, 2)}},

        // Band 2: several in a row.
        {.name = "Maze",
         .set = Regular,
         .size = {kWide, 6.0f, 28},
         .randomWeight = 1.0f,
         .difficulty = 2,
         .pieces = Join(
             {Track(28, 1.0f),
              {Wall("Wall1", -kInner, 2.8f, -8), Wall("Wall2", -2.8f, kInner, -2), Wall("Wall3L", -kInner, -1.2f, 4),
               Wall("Wall3R", 1.2f, kInner, 4), Wall("Wall4", -2.8f, 2.8f, 9)}}),
         .elements = {Hammer{-1, -11, 0, 0.6f}, Spikes{-3.5f, 2, {2.5f, 2}},
                      Mover{{-3, 0, 6.5f}, {1, 1, 1}, {1, 0, 0}, 6, 1.3f}, Coins(4, kCoin, -10, -8, 2),
                      Coins(-4, kCoin, -4, -2, 2), Coins(0, kCoin, 3, 5, 2)}},
        {.name = "Corridor",
         .set = Regular,
         .size = {kWide, 5.5f, 24},
         .randomWeight = 0.6f,
         .difficulty = 2,
         .pieces = Join(
             {Track(24, 1.0f),
              {Block("CorridorL", -3.2f, -1, {4, kWallHeight, 10}), Block("CorridorR", 3.2f, -1, {4, kWallHeight, 10}),
               Block("PillarL", -3, 8, {1.2f, kWallHeight, 1.2f}), Block("PillarR", 3, 8, {1.2f, kWallHeight, 1.2f})}}),
         // The plate in the corridor drops the rocks beyond it, to either side of the way out.
         .elements = {FallingRocksTrap{-1, 6.5f, 4, {-1.6f, 1.6f}}, Coins(0, kCoin, -5, 3, 5),
                      Spikes{0, 10.5f, {2, 1.5f}}}},
        {.name = "HighRamp",
         .set = Regular,
         .size = {kWide, 6.0f, 30},
         .randomWeight = 0.5f,
         .difficulty = 2,
         .pieces =
             Join({Track(30, 2.5f),
                   Hill(-12, -6, 6, 12, 2.0f),
                   {Block("NarrowL", -3.35f, 0, {3.7f, 1, 4}, 2.0f), Block("NarrowR", 3.35f, 0, {3.7f, 1, 4}, 2.0f)}}),
         // The first runner at the rope is carried over the hill, through coins only it reaches.
         .elements = {RopeSwing{-13, 3.2f, 1.5f}, Coins(0, kTop + 3.2f, -8, 4, 4), Hammer{-1, 13.3f, 0.3f, 0.6f}}},

        // Bonus levels: coins, pads and boosts, nothing that kills.
        {.name = "BonusStraight",
         .set = Bonus,
         .size = {kWide, 4.0f, 20},
         .randomWeight = 1.0f,
         .difficulty = 0,
         .pieces = Track(20, 1.0f),
         .elements = {SpeedZone{0, -8, {4, 2}, 5}, Coins(-3, kCoin, -6, 8, 6), Coins(3, kCoin, -6, 8, 6),
                      JumpPad{0, -2}, Coins(0, kAirCoin, 1, 5, 3)}},
        {.name = "BonusHill",
         .set = Bonus,
         .size = {kWide, 3.0f, 24},
         .randomWeight = 0.6f,
         .difficulty = 0,
         .pieces = Join({Track(24, 2.0f), Hill(-10, -2, 2, 10, 1.5f)}),
         .elements = {CoinLine{{0, kCoin, -10}, {0, 1.5f + 0.9f, -2}, 5},
                      CoinLine{{0, 1.5f + 0.9f, 2}, {0, kCoin, 10}, 5},
                      CoinLine{{-3.5f, kCoin, -10}, {-3.5f, 1.5f + 0.9f, -2}, 4},
                      CoinLine{{3.5f, 1.5f + 0.9f, 2}, {3.5f, kCoin, 10}, 4}, SpeedZone{0, 11, {4, 1.5f}, 5}}},
        {.name = "BonusLanes",
         .set = Bonus,
         .size = {kWide, 4.0f, 24},
         .randomWeight = 0.5f,
         .difficulty = 0,
         .pieces =
             Join({Track(24, 1.0f),
                   {Block("DividerL", -1.75f, 0, {0.3f, 0.5f, 16}), Block("DividerR", 1.75f, 0, {0.3f, 0.5f, 16})}}),
         // A lane of coins, a lane with a pad and coins in the air, a lane of boosts and coins.
         .elements = {Coins(-3.5f, kCoin, -7, 7, 7), JumpPad{0, -6}, Coins(0, kAirCoin, -3, 1, 3),
                      Coins(0, kCoin, 3, 7, 3), SpeedZone{3.5f, -7, {2.5f, 1.5f}, 4},
                      SpeedZone{3.5f, 1, {2.5f, 1.5f}, 4}, Coins(3.5f, kCoin, -4, 6, 5)}},
    };
}

}  // namespace

const std::vector<ChunkSpec>& ChunkDefinitions::All() {
    static const std::vector<ChunkSpec> all = Build();
    return all;
}

}  // namespace Tarvex::Content
