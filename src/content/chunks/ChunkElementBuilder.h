#pragma once
// Builds a chunk's track elements under its template root: each element is one child object with
// its component, its trigger or collider and a few box-shaped parts in the shared chunk materials.
// Moving parts stay off the "Ground" layer so the navigation bake never sees them; bots meet them
// by being knocked down, and path around spikes and fallen rocks through navigation obstacles.
#include "content/chunks/ChunkSpec.h"

namespace Engine {
class Transform;
}

namespace Tarvex::Content {

class ChunkElementBuilder {
public:
    /// The spikes' rise-and-sink animation and the hammer's impact effect.
    static constexpr const char* kSpikesController = "Animations/Spikes";
    static constexpr const char* kHammerImpact = "Effects/HammerImpact";

    static void RegisterAssets();
    static void Build(const ChunkElement& element, Engine::Transform& root);
};

}  // namespace Tarvex::Content
