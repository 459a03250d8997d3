#pragma once
// An on/off switch for one saved player setting: clicking flips the saved value and the label
// shows "<caption>: on" or "<caption>: off". Sound and music write the saved volumes (1 or 0);
// haptics writes the haptics switch. The label is refreshed whenever the switch is enabled, so it
// shows what is saved each time its page opens.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIText.h"

namespace Lumeno {

class SettingSwitch final : public Engine::Component {
    ENGINE_COMPONENT(SettingSwitch)
public:
    enum class Setting { Sound, Music, Haptics };

    struct Settings {
        Setting setting = Setting::Sound;
        std::string caption;
        Engine::Ref<Engine::UIText> label;
    };
    Settings settings;

    /// The saved value: true for a volume above 0 or haptics on; false without the data service.
    bool IsOn() const;
    void SetOn(bool on);

    void OnEnabled() override;
    void OnClick(const Engine::PointerEventData& eventData) override;
    void VisitRefs(Engine::RefVisitor& v) override { v(settings.label); }

private:
    void Refresh();
};

}  // namespace Lumeno
