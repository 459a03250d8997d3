#pragma once
// One line of the on-screen console: the message and its time stamp.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/UIText.h"

namespace Lumeno {

class UILogElement final : public Engine::Component {
    ENGINE_COMPONENT(UILogElement)
public:
    struct Settings {
        Engine::Ref<Engine::UIText> logText;
        Engine::Ref<Engine::UIText> timestampText;
    };
    Settings settings;

    void Setup(const std::string& message, Engine::Color messageColor, const std::string& timestamp,
               Engine::Color timestampColor);

    void VisitRefs(Engine::RefVisitor& v) override {
        v(settings.logText);
        v(settings.timestampText);
    }
};

}  // namespace Lumeno
