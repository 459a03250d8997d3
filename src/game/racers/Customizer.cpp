/*
 * Dresses a character by swapping the mesh and materials of one body slot. Stepping forward or
 * back first checks the slot and gets its piece count, then works out a wrapped index and wears
 * that piece; a piece can also be put on directly, which leaves the stored index as it was.
 * Problems are logged and leave the current clothes in place.
 */
#include "game/racers/Customizer.h"

#include <fmt/format.h>

#include "game/racers/Mc_Attachment.h"
#include "platform/core/EngineLog.h"
#include "platform/render/MeshFilter.h"

namespace Tarvex {

// Returns the slot's piece count, or -1 after logging. A count is at least 1, so callers can wrap
// an index without meeting an empty list.
int Customizer::SteppablePieces(int SkinnedTypeIndex) const {
    // The negative test comes first, as the cast would turn -1 into a huge index. The slot must
    // exist in both lists, since Wear indexes both.
    if (SkinnedTypeIndex < 0 || static_cast<std::size_t>(SkinnedTypeIndex) >= settings.skin.size() ||
        static_cast<std::size_t>(SkinnedTypeIndex) >= settings.clothesTypes.size()) {
        Engine::EngineLog::Error(fmt::format("Customizer '{}' has no body slot {}", Name(), SkinnedTypeIndex));
        return -1;
    }
    const ClothesTypes& slot = settings.clothesTypes[static_cast<std::size_t>(SkinnedTypeIndex)];
    if (slot.clothes.empty()) {
        Engine::EngineLog::Error(fmt::format("Customizer '{}' has no pieces for slot '{}'", Name(), slot.name));
        return -1;
    }
    return static_cast<int>(slot.clothes.size());
}

// Checks neither index itself: both must have been validated through SteppablePieces.
void Customizer::Wear(int SkinnedTypeIndex, int piece) {
    const auto i = static_cast<std::size_t>(SkinnedTypeIndex);
    AddClothes(settings.clothesTypes[i].clothes[static_cast<std::size_t>(piece)].Get());
    // The index moves on even when the piece could not be worn, so a broken piece can be stepped past.
    settings.skin[i].currentIndex = piece;
}

void Customizer::NextClother(int SkinnedTypeIndex) {
    const int count = SteppablePieces(SkinnedTypeIndex);
    if (count < 0) return;
    // With 4 pieces, index 3 becomes 4 and wraps to 0.
    int next = settings.skin[static_cast<std::size_t>(SkinnedTypeIndex)].currentIndex + 1;
    // An editor index outside the list also starts over at the first piece.
    if (next >= count || next < 0) next = 0;
    Wear(SkinnedTypeIndex, next);
}

void Customizer::PreviousClother(int SkinnedTypeIndex) {
    const int count = SteppablePieces(SkinnedTypeIndex);
    if (count < 0) return;
    // With 4 pieces, index 0 becomes -1 and index 9 becomes 8; both land on 3.
    int prev = settings.skin[static_cast<std::size_t>(SkinnedTypeIndex)].currentIndex - 1;
    // An editor index beyond the list steps back onto the last piece rather than past the end.
    if (prev < 0 || prev >= count) prev = count - 1;
    Wear(SkinnedTypeIndex, prev);
}

void Customizer::AddClothes(Engine::GameObject* newClother) {
    if (!newClother) {
        Engine::EngineLog::Error(fmt::format("Customizer '{}' was given no clothing piece", Name()));
        return;
    }
    const auto* attachment = newClother->GetComponent<Mc_Attachment>();
    if (!attachment) {
        Engine::EngineLog::Error(fmt::format("Clothing piece '{}' has no Mc_Attachment", newClother->Name()));
        return;
    }
    // The piece names its own slot, which need not be the one whose list it was taken from.
    const int slot = static_cast<int>(attachment->settings.type);
    if (slot < 0 || static_cast<std::size_t>(slot) >= settings.skin.size()) {
        Engine::EngineLog::Error(
            fmt::format("Customizer '{}' has no body slot {} for piece '{}'", Name(), slot, newClother->Name()));
        return;
    }
    Engine::MeshRenderer* renderer = settings.skin[static_cast<std::size_t>(slot)].skinnedMeshRenderer.Get();
    const auto* pieceMesh = newClother->GetComponent<Engine::MeshFilter>();
    const auto* pieceRenderer = newClother->GetComponent<Engine::MeshRenderer>();
    // Everything is checked before the first change, so a piece is never half worn, with a new
    // mesh under old materials.
    if (!renderer || !pieceMesh || !pieceRenderer) {
        Engine::EngineLog::Error(fmt::format("Clothing piece '{}' cannot be worn: {}", newClother->Name(),
                                             !renderer ? "its slot has no renderer" : "it lacks a mesh or a renderer"));
        return;
    }
    Engine::GameObject& wearer = renderer->GetGameObject();
    auto* filter = wearer.GetComponent<Engine::MeshFilter>();
    // A slot's object may start without a mesh filter; it gets one with its first piece and keeps
    // it for later ones.
    if (!filter) filter = wearer.AddComponent<Engine::MeshFilter>();
    filter->SetSharedMesh(pieceMesh->SharedMesh());
    renderer->SetSharedMaterials(pieceRenderer->SharedMaterials());
}

void Customizer::VisitRefs(Engine::RefVisitor& v) {
    for (Skin& s : settings.skin) v(s.skinnedMeshRenderer);
    for (ClothesTypes& c : settings.clothesTypes) v(c.clothes);
}

}  // namespace Tarvex
