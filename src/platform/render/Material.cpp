/*
 * Constructs materials and duplicates them through the copy constructor, which carries over
 * Material's own fields.
 */
#include "platform/render/Material.h"

namespace Engine {

Material::Material(std::string name, Color color) : Asset(std::move(name)), _color(color) {}

std::unique_ptr<Material> Material::Copy() const { return std::make_unique<Material>(*this); }

}  // namespace Engine
