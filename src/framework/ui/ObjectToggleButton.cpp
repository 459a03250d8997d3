/*
 * Sets the target's active state to the opposite of its current one, so changes made by other code
 * between clicks are respected.
 */
#include "framework/ui/ObjectToggleButton.h"

#include "platform/core/EngineLog.h"

namespace Lumeno {

void ObjectToggleButton::OnClick(const Engine::PointerEventData&) {
    Engine::GameObject* target = settings.goToActivate.Get();
    if (!target) {
        Engine::EngineLog::Error("ObjectToggleButton '" + Name() + "' has no object to toggle");
        return;
    }
    target->SetActive(!target->ActiveSelf());
}

}  // namespace Lumeno
