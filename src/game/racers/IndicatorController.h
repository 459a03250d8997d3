#pragma once
// A marker that hovers `height` above the player's runner, following it every frame.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Tarvex {

class IndicatorController final : public Engine::Component {
    ENGINE_COMPONENT(IndicatorController)
public:
    struct Settings {
        /// The player's runner; while unset or gone the marker stays where it is.
        Engine::Ref<Engine::Transform> player;
        float height = 0;
    };
    Settings settings;

    IndicatorController() = default;
    explicit IndicatorController(Settings s) : settings(s) {}

    void OnFrame() override;
    void VisitRefs(Engine::RefVisitor& v) override { v(settings.player); }
};

}  // namespace Tarvex
