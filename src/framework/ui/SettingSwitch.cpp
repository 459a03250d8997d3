/*
 * Reads and writes one player setting straight in the saved data, keeping no copy of its own. A
 * click negates IsOn, SetOn stores the result, and Refresh reads it back for the label. Without
 * the data service the switch reads as off and cannot be changed.
 */
#include "framework/ui/SettingSwitch.h"

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {
namespace {

::DataContainer* Saved() {
    IDataManager* data = DataManager::Instance();
    return data ? &data->DataContainer() : nullptr;
}

}  // namespace

bool SettingSwitch::IsOn() const {
    const ::DataContainer* saved = Saved();
    if (!saved) return false;
    switch (settings.setting) {
        case Setting::Sound: return saved->VolumeSound() > 0;
        case Setting::Music: return saved->VolumeMusic() > 0;
        case Setting::Haptics: return saved->HapticsEnabled();
    }
    return false;
}

void SettingSwitch::SetOn(bool on) {
    ::DataContainer* saved = Saved();
    if (!saved) {
        Engine::EngineLog::Error("SettingSwitch '" + Name() + "': no data service; the setting is not saved");
        return;
    }
    switch (settings.setting) {
        // Switching on writes full volume, not the earlier level: a saved 0.4 switched off and on
        // again becomes 1.
        case Setting::Sound: saved->SetVolumeSound(on ? 1.f : 0.f); break;
        case Setting::Music: saved->SetVolumeMusic(on ? 1.f : 0.f); break;
        case Setting::Haptics: saved->SetHapticsEnabled(on); break;
    }
    // Must follow the write, because the label text comes from the saved value and not from the
    // argument.
    Refresh();
}

void SettingSwitch::OnEnabled() { Refresh(); }

void SettingSwitch::OnClick(const Engine::PointerEventData&) { SetOn(!IsOn()); }

void SettingSwitch::Refresh() {
    if (Engine::UIText* label = settings.label.Get()) label->text = settings.caption + (IsOn() ? ": on" : ": off");
}

}  // namespace Lumeno
