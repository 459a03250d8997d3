#pragma once
// Switches an object on when it is off and off when it is on, at every click.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Lumeno {

class ObjectToggleButton final : public Engine::Component {
    ENGINE_COMPONENT(ObjectToggleButton)
public:
    struct Settings {
        Engine::Ref<Engine::GameObject> goToActivate;
    };
    Settings settings;

    void OnClick(const Engine::PointerEventData& eventData) override;
    void VisitRefs(Engine::RefVisitor& v) override { v(settings.goToActivate); }
};

}  // namespace Lumeno
