#pragma once
// Builds a chunk template from its spec: a root with the ChunkArea (and a PointsArea when the spec
// has spawn points), one child per piece with a box mesh drawn in a shared chunk material and a box
// collider of the same size. Every piece is on the "Ground" layer: the floor, ramps and platforms
// are what runners walk on, and the obstacles and rails must be in the navigation bake too, so
// that the bots' paths go around them instead of through them.
#include "content/chunks/ChunkSpec.h"

namespace Engine {
class GameObject;
}

namespace Tarvex::Content {

class ChunkBuilder {
public:
    /// Builds the template (outside any scene) and returns its root.
    static Engine::GameObject* Build(const ChunkSpec& spec);
};

}  // namespace Tarvex::Content
