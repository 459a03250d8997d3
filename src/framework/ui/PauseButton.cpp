/*
 * Sets the time service's pause state to a configured value instead of toggling it, so a second
 * click asks for the same state again.
 */
#include "framework/ui/PauseButton.h"

#include "framework/core/TimeManager.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {

void PauseButton::OnClick(const Engine::PointerEventData&) {
    ITimeManager* time = TimeManager::Instance();
    if (!time) {
        Engine::EngineLog::Error("PauseButton '" + Name() + "' was clicked but there is no time service");
        return;
    }
    time->SetIsPaused(settings.isPaused);
}

}  // namespace Lumeno
