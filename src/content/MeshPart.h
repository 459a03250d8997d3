#pragma once
// The common piece of the authored templates and scenes: a child object at a local position that
// draws a mesh with a material.
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Tarvex::Content {

Engine::GameObject* MeshPart(std::string name, Engine::Transform& parent, std::shared_ptr<Engine::Mesh> mesh,
                             Engine::Vector3 localPosition, Engine::Material* material);
/// The same with a mesh of its own and the material registered under `materialName`.
Engine::GameObject* MeshPart(std::string name, Engine::Transform& parent, Engine::Mesh mesh,
                             Engine::Vector3 localPosition, const char* materialName);

}  // namespace Tarvex::Content
