#pragma once
// Switches the on-screen console on and off when clicked, and shows its state in a text.
#include "platform/core/Component.h"
#include "platform/ui/UIText.h"

namespace Lumeno {

class LogSubscriptionToggleButton final : public Engine::Component {
    ENGINE_COMPONENT(LogSubscriptionToggleButton)
public:
    static constexpr const char* kOnText = "Console: on";
    static constexpr const char* kOffText = "Console: off";

    struct Settings {
        Engine::Ref<Engine::UIText> statusText;
    };
    Settings settings;

    void OnStart() override;
    void OnDestroyed() override;
    void OnClick(const Engine::PointerEventData& eventData) override;
    void VisitRefs(Engine::RefVisitor& v) override { v(settings.statusText); }

private:
    void OnSubscribedHandler(bool subscribed);
    bool _listening = false;
};

}  // namespace Lumeno
