/*
 * Creates child objects that draw a mesh. One overload does the work with a shared mesh and a
 * material pointer; the other prepares both and forwards to it. Neither adds a collider, so
 * callers put one on the returned object where they need it.
 */
#include "content/MeshPart.h"

#include <utility>

#include "platform/core/Resources.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex::Content {

Engine::GameObject* MeshPart(std::string name, Engine::Transform& parent, std::shared_ptr<Engine::Mesh> mesh,
                             Engine::Vector3 localPosition, Engine::Material* material) {
    Engine::GameObject* g = Engine::GameObject::Create(std::move(name), parent);
    g->GetTransform().SetLocalPosition(localPosition);
    g->AddComponent<Engine::MeshFilter>(std::move(mesh));
    g->AddComponent<Engine::MeshRenderer>(material);
    return g;
}

Engine::GameObject* MeshPart(std::string name, Engine::Transform& parent, Engine::Mesh mesh,
                             Engine::Vector3 localPosition, const char* materialName) {
    // The shared_ptr argument selects the overload above, so this call does not recurse.
    return MeshPart(std::move(name), parent, std::make_shared<Engine::Mesh>(std::move(mesh)), localPosition,
                    Engine::Resources::Load<Engine::Material>(materialName));
}

}  // namespace Tarvex::Content
