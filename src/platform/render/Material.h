#pragma once
// Surface description shared by every renderer that uses it, so recolouring the material
// recolours all of them at once. Copy() gives a separate material for a per-object change.
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"

namespace Engine {

class Material final : public Asset {
public:
    explicit Material(std::string name = {}, Color color = Color{1, 1, 1, 1});

    const Color& MainColor() const { return _color; }
    void SetMainColor(Color color) { _color = color; }
    /// The main colour's alpha.
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    /// Drawn blended by alpha (after the opaque pass) instead of opaque.
    bool IsTransparent() const { return _transparent; }
    void SetTransparent(bool transparent) { _transparent = transparent; }
    /// Name of the texture resource; empty for a plain colour.
    const std::string& TextureName() const { return _textureName; }
    void SetTextureName(std::string name) { _textureName = std::move(name); }

    /// A new material with the same values and name, and its own identity.
    std::unique_ptr<Material> Copy() const;

private:
    Color _color;
    bool _transparent = false;
    std::string _textureName;
};

}  // namespace Engine
