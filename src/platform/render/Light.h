#pragma once
// The scene's directional light, shining along its object's forward axis. The renderer uses the
// first active one it finds; without any, a default light shines down and forward.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace Engine {

class Light final : public Component {
    ENGINE_COMPONENT(Light)
public:
    Color color{1.f, 0.97f, 0.92f, 1.f};
    float intensity = 1.f;
    /// How dark shadows get: 0 none, 1 only the ambient light remains.
    float shadowStrength = 0.6f;
};

}  // namespace Engine
