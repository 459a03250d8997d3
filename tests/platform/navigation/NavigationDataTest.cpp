#include "platform/navigation/NavigationData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/WorkerPool.h"
#include "platform/navigation/NavigationArea.h"
#include "platform/navigation/NavigationGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "support/TestWorld.h"

namespace Engine::Testing {
namespace {
using NavigationDetail::NavigationData;

/// The bytes of every tile of the mesh and of the tile cache, in slot order, with the slot each
/// sits in: what agents plan on and what obstacles are carved into.
std::vector<std::string> TileBytes(NavigationData& data) {
    std::vector<std::string> tiles;
    const dtNavMesh& mesh = data.NavMesh();
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header)
            tiles.push_back("mesh " + std::to_string(i) + ":" +
                            std::string(reinterpret_cast<const char*>(t->data), static_cast<std::size_t>(t->dataSize)));
    const dtTileCache& cache = data.TileCache();
    for (int i = 0; i < cache.getTileCount(); ++i)
        if (const dtCompressedTile* t = cache.getTile(i); t && t->header)
            tiles.push_back(
                "cache " + std::to_string(i) + ":" +
                std::string(reinterpret_cast<const char*>(t->compressed), static_cast<std::size_t>(t->compressedSize)));
    return tiles;
}

using NavigationDataTest = TestWorld;

// Tiles are rasterised on whichever threads the pool has: the data must not depend on it.
TEST_F(NavigationDataTest, APoolOfAnySizeBuildsTheSameDataByteForByte) {
    // Several tiles across and along, with raised blocks, walls off the ground layer and costly
    // patches, so tiles differ in triangles, layers and areas.
    GameObject* track = GameObject::Create("Track");
    auto box = [&](Vector3 at, Vector3 size, int layer) {
        GameObject* g = GameObject::Create("Box", track->GetTransform());
        g->SetLayer(layer);
        g->GetTransform().SetPosition(at);
        g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = size});
    };
    for (int c = 0; c < 8; ++c) {
        const float z = 7.5f * (static_cast<float>(c) + 0.5f);
        box({0, -0.5f, z}, {24, 1, 7.5f}, Layers::kGround);
        box({2.5f + static_cast<float>(c % 3), 0.15f * static_cast<float>(c % 4 + 1), z}, {2, 0.3f, 2},
            Layers::kGround);
        box({-12.5f, 1, z}, {1, 2, 7.5f}, Layers::kDefault);
        GameObject* mud = GameObject::Create("Mud", track->GetTransform());
        mud->GetTransform().SetPosition({-4.f - static_cast<float>(c % 2) * 3, 0, z});
        mud->AddComponent<NavigationArea>(
            NavigationArea::Settings{.size = {2, 0.5f, 2}, .cost = 2.f + static_cast<float>(c % 3)});
    }
    const NavigationDetail::TriangleSoup soup = NavigationDetail::CollectWalkable(*track, 1u << Layers::kGround);
    ASSERT_GT(soup.TriangleCount(), 0);

    WorkerPool serialPool(0);
    std::string error;
    const std::unique_ptr<NavigationData> serial = NavigationData::Build(soup, {}, error, serialPool);
    ASSERT_TRUE(serial) << error;
    ASSERT_GE(serial->TileCount(), 12) << "the build must span many tiles to tell orders apart";
    const std::vector<std::string> expected = TileBytes(*serial);
    for (int threads : {1, 3, 7}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        for (int run = 0; run < 3; ++run) {
            const std::unique_ptr<NavigationData> parallel = NavigationData::Build(soup, {}, error, pool);
            ASSERT_TRUE(parallel) << error;
            EXPECT_TRUE(TileBytes(*parallel) == expected);
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
