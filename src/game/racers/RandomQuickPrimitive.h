#pragma once
// A decorative pyramid beside and below the track: Init places, scales and builds it with draws
// from the shared random generator in its current state, so a seeded level decorates the same way.
#include "platform/core/Component.h"

namespace Tarvex {

class RandomQuickPrimitive final : public Engine::Component {
    ENGINE_COMPONENT(RandomQuickPrimitive)
public:
    /// The material every decorative pyramid is drawn with.
    static constexpr const char* kMaterialPath = "Materials/whiteSimple";

    /// Places the object at a random x beyond either track edge (9..16 to one side), a random y
    /// below the track (-12..-8) and `posZ`, with a random uniform scale 5..8, and gives it a
    /// pyramid mesh and the shared white material. `randomSeed` is not used.
    void Init(float posZ, int randomSeed);
};

}  // namespace Tarvex
