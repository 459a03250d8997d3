/*
 * Keeps a renderer's material list and gives it a private first material on demand, leaving any
 * further materials shared.
 */
#include "platform/render/MeshRenderer.h"

namespace Engine {

Material* MeshRenderer::SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().Get(); }

void MeshRenderer::SetSharedMaterial(Material* material) { _materials = {Ref<Material>(material)}; }

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      _materials(other._materials),
      _held(other._held) {}

Material* MeshRenderer::GetMaterial() {
    Material* first = SharedMaterial();
    // After SetSharedMaterial puts another material first, this test fails and the next call
    // copies that one; a copied renderer starts with _own null, so it also makes its own.
    if (_own && first == _own) return first;
    auto& own = _held.emplace_back(first ? std::shared_ptr<Material>(first->Copy()) : std::make_shared<Material>());
    _own = own.get();
    if (_materials.empty()) _materials.emplace_back();
    _materials.front() = Ref<Material>(_own);
    return _own;
}

}  // namespace Engine
