#include "content/chunks/ChunkMaterials.h"

#include <array>
#include <memory>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"

namespace Tarvex::Content {
namespace {

// The starting colours match the first palette's look, so a track shows sensibly before any palette
// is applied; the palette manager overwrites them per level.
constexpr std::array<std::pair<const char*, Engine::Color>, 9> kMaterials{{
    {ChunkMaterials::kGround, {0.55f, 0.80f, 0.42f, 1}},
    {ChunkMaterials::kKillingObstacle, {0.93f, 0.27f, 0.27f, 1}},
    {ChunkMaterials::kRetardingObstacle, {0.98f, 0.73f, 0.22f, 1}},
    {ChunkMaterials::kStaticObstacle, {0.29f, 0.56f, 0.85f, 1}},
    {ChunkMaterials::kTrim, {0.92f, 0.92f, 0.90f, 1}},
    {ChunkMaterials::kBonus, {0.20f, 0.85f, 0.90f, 1}},
    {ChunkMaterials::kCoin, {1.00f, 0.80f, 0.15f, 1}},
    {ChunkMaterials::kFinishDark, {0.08f, 0.08f, 0.10f, 1}},
    {ChunkMaterials::kFinishLight, {0.97f, 0.97f, 0.97f, 1}},
}};

}  // namespace

void ChunkMaterials::Register() {
    for (const auto& [name, color] : kMaterials)
        Engine::Resources::RegisterAsset(name,
                                         [name, color] { return std::make_unique<Engine::Material>(name, color); });
}

}  // namespace Tarvex::Content
