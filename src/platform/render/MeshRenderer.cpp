#include "platform/render/MeshRenderer.h"

namespace Engine {

Material* MeshRenderer::SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().Get(); }

void MeshRenderer::SetSharedMaterial(Material* material) { _materials = {Ref<Material>(material)}; }

Material* MeshRenderer::GetMaterial() {
    Material* first = SharedMaterial();
    if (_own && first == _own.get()) return first;
    _own = first ? std::shared_ptr<Material>(first->Copy()) : std::make_shared<Material>();
    if (_materials.empty()) _materials.emplace_back();
    _materials.front() = Ref<Material>(_own.get());
    return _own.get();
}

}  // namespace Engine
