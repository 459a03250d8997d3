#pragma once
// Settles back to the base orientation (no rotation): every frame the world rotation moves toward
// identity by alignmentSpeed x frame time (limited to 0..1), whatever turned it.
#include "platform/core/Component.h"

namespace Tarvex {

class DynamicField final : public Engine::Component {
    ENGINE_COMPONENT(DynamicField)
public:
    struct Settings {
        float alignmentSpeed = 0;
    };
    Settings settings;

    DynamicField() = default;
    explicit DynamicField(Settings s) : settings(s) {}

    void OnFrame() override;
};

}  // namespace Tarvex
