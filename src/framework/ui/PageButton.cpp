/*
 * Forwards a click to the page controller and reports the answer; listeners also get false when
 * the page is already current or a switch is still running.
 */
#include "framework/ui/PageButton.h"

#include "framework/ui/UIController.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {

void PageButton::OnClick(const Engine::PointerEventData&) {
    bool accepted = false;
    if (UIController* controller = UIController::Instance()) {
        accepted = controller->SetPage(settings.page);
    } else {
        Engine::EngineLog::Error("PageButton '" + Name() + "' was clicked but there is no UIController");
    }
    if (_onClickEvent.HasHandlers()) _onClickEvent.Raise(accepted);
}

}  // namespace Lumeno
