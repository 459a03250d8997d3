/*
 * Draws one index into the material list at start and gives that material to the mesh renderer.
 * The early exits leave the renderer's present material as it is.
 */
#include "game/racers/RandomColorizer.h"

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace Tarvex {

void RandomColorizer::OnStart() {
    renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer || settings.materials.empty()) return;
    const int count = static_cast<int>(settings.materials.size());
    // Relies on the upper bound being exclusive: with 3 materials the index must be 0, 1 or 2.
    Engine::Material* material = settings.materials[static_cast<std::size_t>(Engine::Random::Range(0, count))].Get();
    if (!material) {
        Engine::EngineLog::Error("RandomColorizer '" + Name() + "' drew an empty material entry; the colour stays");
        return;
    }
    renderer->SetSharedMaterial(material);
}

void RandomColorizer::VisitRefs(Engine::RefVisitor& v) {
    v(settings.materials);
    v(renderer);
}

}  // namespace Tarvex
