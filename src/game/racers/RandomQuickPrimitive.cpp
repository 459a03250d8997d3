/*
 * Init takes side, x, y and scale from the shared generator in that order, then makes sure the
 * object has a mesh filter and a renderer and fills both. Adding, removing or swapping a draw
 * changes the placement and shifts what later users of the generator get.
 */
#include "game/racers/RandomQuickPrimitive.h"

#include <memory>
#include <string>

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex {

void RandomQuickPrimitive::Init(float posZ, [[maybe_unused]] int randomSeed) {
    const bool left = Engine::Random::Value() >= 0.5f;
    // Either branch takes one draw, so the side does not shift the draws after it.
    const float x = left ? Engine::Random::Range(-16.f, -9.f) : Engine::Random::Range(9.f, 16.f);
    const float y = Engine::Random::Range(-12.f, -8.f);
    Engine::Transform& transform = GetTransform();
    transform.SetPosition({x, y, posZ});
    const float s = Engine::Random::Range(5.f, 8.f);
    transform.SetLocalScale(Engine::Vector3(s));

    Engine::GameObject& object = GetGameObject();
    auto* filter = object.GetComponent<Engine::MeshFilter>();
    // Components already present are reused, so a second Init adds no duplicates.
    if (!filter) filter = object.AddComponent<Engine::MeshFilter>();
    static const auto pyramid = std::make_shared<Engine::Mesh>(Engine::Mesh::Pyramid());  // one for every pyramid
    filter->SetSharedMesh(pyramid);
    auto* renderer = object.GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = object.AddComponent<Engine::MeshRenderer>();

    if (auto* material = Engine::Resources::Load<Engine::Material>(kMaterialPath)) {
        renderer->SetSharedMaterial(material);
    } else {
        Engine::EngineLog::Error(std::string("No material at '") + kMaterialPath + "'; the pyramid has no material");
        // The empty list also clears a material that a reused renderer still had.
        renderer->SetSharedMaterials({});
    }
}

}  // namespace Tarvex
