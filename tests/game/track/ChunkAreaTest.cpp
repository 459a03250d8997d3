/*
 * Checks how ChunkArea places one track piece against another or against a point, and what a
 * copied chunk carries over. Placement moves a chunk's centre by half sizes along a direction, so
 * the expected positions are worked out from the sizes given to the fixture's Chunk helper.
 */
#include <gtest/gtest.h>

#include "game/track/ChunkArea.h"
#include "game/track/PointsArea.h"
#include "platform/core/GameObject.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::Testing::ExpectNear;

class ChunkAreaTest : public Engine::Testing::TestWorld {
protected:
    // `position` is the centre of the box and `size` its full extent, so a face lies half of
    // `size` away.
    ChunkArea& Chunk(const char* name, Engine::Vector3 position, Engine::Vector3 size) {
        auto* go = Engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        auto* chunk = go->AddComponent<ChunkArea>();
        chunk->settings.size = size;
        return *chunk;
    }
};

TEST_F(ChunkAreaTest, AttachedChunksMeetFaceToFaceAlongTheDirection) {
    ChunkArea& first = Chunk("Straight", {1.5f, -2, 10}, {10, 3, 30});
    ChunkArea& second = Chunk("Ramp", {7, 7, 7}, {8, 1, 20});
    second.GetTransform().SetEulerAngles({0, 40, 0});
    // The chunk's yaw of 40 degrees does not enter the sum: half its length, 10, is counted along
    // the world direction as if it were unrotated.
    second.AttachTo(first, {0, 0, 1});
    ExpectNear(second.GetTransform().Position(), {1.5f, -2, 35}, 1e-5f);  // 10 + 15 + 10, x and y of the first
    EXPECT_NEAR(second.GetTransform().EulerAngles().y, 40.f, 1e-3f) << "rotation is not touched";

    // Sideways and backwards: half of each box along that axis.
    ChunkArea& side = Chunk("Side", {}, {4, 1, 2});
    side.AttachTo(first, {1, 0, 0});
    ExpectNear(side.GetTransform().Position(), {1.5f + 5 + 2, -2, 10}, 1e-5f);
    // The place is worked out afresh from `first`, so the earlier sideways attachment leaves no
    // trace: x returns to 1.5 and z becomes -6.
    side.AttachTo(first, {0, 0, -1});
    ExpectNear(side.GetTransform().Position(), {1.5f, -2, 10 - 15 - 1}, 1e-5f);
}

TEST_F(ChunkAreaTest, AttachToAPointPutsTheNearFaceThere) {
    ChunkArea& chunk = Chunk("Straight", {5, 5, 5}, {10, 3, 30});
    // The point is where the near face goes, so only the chunk's own half length is added: 100 +
    // 15 = 115. Its former position of 5, 5, 5 is dropped on all axes.
    chunk.AttachTo(Engine::Vector3{0, 1, 100}, {0, 0, 1});
    ExpectNear(chunk.GetTransform().Position(), {0, 1, 115}, 1e-5f);
    // Multiplies component by component: 1 * 4, 2 * -5 and 3 * 0.5.
    ExpectNear(ChunkArea::MultiplyVectors({1, 2, 3}, {4, -5, 0.5f}), {4, -10, 1.5f}, 1e-5f);
    EXPECT_EQ(chunk.TypeAsString(), "Straight");
}

// The spawn points are children of the template, so their references must be turned to the
// matching children of the copy; otherwise runners would be placed by the template's points.
TEST_F(ChunkAreaTest, CopiedChunkKeepsItsSettingsAndItsOwnSpawnPoints) {
    Engine::GameObject* start = Engine::GameObject::CreateTemplate("StartChunk");
    auto* chunk = start->AddComponent<ChunkArea>();
    chunk->settings.size = {10, 1, 20};
    chunk->selection = {0.5f, 2};
    Engine::GameObject* player = Engine::GameObject::Create("PlayerSpawn", start->GetTransform());
    Engine::GameObject* bot = Engine::GameObject::Create("BotSpawn", start->GetTransform());
    auto* points = start->AddComponent<PointsArea>();
    points->settings.playerSpawnPoint = &player->GetTransform();
    points->settings.aiSpawnPoints = {&bot->GetTransform()};

    Engine::GameObject* copy = Engine::GameObject::Instantiate(*start);
    auto* copiedChunk = copy->GetComponent<ChunkArea>();
    auto* copiedPoints = copy->GetComponent<PointsArea>();
    // ASSERT ends the test here, because the checks below dereference both pointers.
    ASSERT_NE(copiedChunk, nullptr);
    ASSERT_NE(copiedPoints, nullptr);
    EXPECT_EQ(copiedChunk->RandomWeight(), 0.5f);
    EXPECT_EQ(copiedChunk->Difficulty(), 2);
    ExpectNear(copiedChunk->Size(), {10, 1, 20}, 1e-5f);
    ASSERT_NE(copiedPoints->PlayerSpawnPoint(), nullptr);
    EXPECT_EQ(copiedPoints->PlayerSpawnPoint()->Parent(), &copy->GetTransform()) << "the copy's own point";
    ASSERT_EQ(copiedPoints->AISpawnPoints().size(), 1u);
    EXPECT_EQ(copiedPoints->AISpawnPoints()[0]->Parent(), &copy->GetTransform());
}

}  // namespace
}  // namespace Tarvex
