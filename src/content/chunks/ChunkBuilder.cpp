/*
 * Turns a chunk spec into a template object tree. The root gets the size and selection data, then
 * pieces, track elements and spawn points are added beneath it, all placed in the root's local
 * space. The PointsArea refers to the point children by their transforms.
 */
#include "content/chunks/ChunkBuilder.h"

#include <string>

#include <fmt/format.h>

#include "content/MeshPart.h"
#include "content/chunks/ChunkElementBuilder.h"
#include "content/chunks/ChunkMaterials.h"
#include "game/track/ChunkArea.h"
#include "game/track/PointsArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Mesh.h"

namespace Tarvex::Content {
namespace {

using Engine::GameObject;
using Engine::Transform;

const char* MaterialOf(PieceKind kind) {
    switch (kind) {
        case PieceKind::Ground: return ChunkMaterials::kGround;
        case PieceKind::StaticObstacle: return ChunkMaterials::kStaticObstacle;
        case PieceKind::Trim: return ChunkMaterials::kTrim;
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new kind is left out of the switch.
    return ChunkMaterials::kTrim;
}

void AddPiece(const ChunkPiece& piece, Transform& root) {
    GameObject* g = MeshPart(piece.name, root, Engine::Mesh::Box(piece.size), piece.center, MaterialOf(piece.kind));
    g->SetLayer(Engine::Layers::kGround);
    // Tilts mesh and collider together, as both belong to this object. A ramp rising 1 over 5
    // units has a pitch of about -11.3 degrees: negative pitch lifts the +z end.
    g->GetTransform().SetLocalEulerAngles({piece.pitch, 0, 0});
    g->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = piece.size});
}

Engine::Ref<Transform> AddPoint(std::string name, Engine::Vector3 position, Transform& root) {
    GameObject* g = GameObject::Create(std::move(name), root);
    g->GetTransform().SetLocalPosition(position);
    return &g->GetTransform();
}

}  // namespace

GameObject* ChunkBuilder::Build(const ChunkSpec& spec) {
    GameObject* root = GameObject::CreateTemplate(spec.name);
    Transform& t = root->GetTransform();
    auto* area = root->AddComponent<ChunkArea>();
    area->settings.size = spec.size;
    area->selection = {.randomWeight = spec.randomWeight, .difficulty = spec.difficulty};
    for (const ChunkPiece& piece : spec.pieces) AddPiece(piece, t);
    for (const ChunkElement& element : spec.elements) ChunkElementBuilder::Build(element, t);

    // A chunk with neither kind of spawn point, such as "Pillars", ends here without a PointsArea.
    // One kind is enough to go on: "Finish" has only AI points, so its player point stays
    // unassigned.
    if (!spec.playerSpawnPoint && spec.aiSpawnPoints.empty()) return root;
    auto* points = root->AddComponent<PointsArea>();
    if (spec.playerSpawnPoint)
        points->settings.playerSpawnPoint = AddPoint("PlayerSpawnPoint", *spec.playerSpawnPoint, t);
    // Keeps the spec's order, with names counted from 0: the six points of "Default" become
    // AISpawnPoint0 to AISpawnPoint5.
    for (std::size_t i = 0; i < spec.aiSpawnPoints.size(); ++i)
        points->settings.aiSpawnPoints.push_back(AddPoint(fmt::format("AISpawnPoint{}", i), spec.aiSpawnPoints[i], t));
    return root;
}

}  // namespace Tarvex::Content
