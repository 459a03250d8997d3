#pragma once
// Draws the mesh of the object's MeshFilter with shared materials. Materials are held by
// reference: recolouring one recolours every renderer that uses it, in the same frame.
// GetMaterial() gives this renderer a copy of its first material to change on its own.
// A renderer with several materials draws its mesh once per material, in order.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace Engine {

class MeshRenderer final : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Material* material) { SetSharedMaterial(material); }
    /// A copy draws with the same materials; the original's own material is shared with it until
    /// the copy asks for one of its own.
    MeshRenderer(const MeshRenderer& other);

    /// Whether this renderer darkens what lies below it toward the light (runners do).
    bool castShadows = false;
    bool receiveShadows = true;

    /// The first material, or null.
    Material* SharedMaterial() const;
    /// Makes `material` the only material.
    void SetSharedMaterial(Material* material);
    const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }

    /// This renderer's own material: on first use a copy of the first shared material (a plain
    /// white one when there is none) replaces it; later calls return the same copy.
    Material* GetMaterial();

    void VisitRefs(RefVisitor& v) override { v(_materials); }

private:
    std::vector<Ref<Material>> _materials;
    // Materials made by GetMaterial here or on an original, kept alive while any copy may use them.
    std::vector<std::shared_ptr<Material>> _held;
    Material* _own = nullptr;  // the one GetMaterial made for this renderer; not passed on to copies
};

}  // namespace Engine
