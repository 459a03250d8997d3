/*
 * Ties clicks to the console's subscription state and shows that state in a text. A click only
 * flips the state; the text follows through the console's event, so it also tracks changes made
 * elsewhere.
 */
#include "framework/console/LogSubscriptionToggleButton.h"

#include "framework/console/UILoggerController.h"

namespace Lumeno {

void LogSubscriptionToggleButton::OnStart() {
    IUILoggerController* console = UILoggerController::Instance();
    if (!console) return;
    console->OnSubscribedEvent().Add(this, &LogSubscriptionToggleButton::OnSubscribedHandler);
    _listening = true;
    // The event reports changes only, so the current state is shown once by hand.
    OnSubscribedHandler(console->IsSubscribed());
}

void LogSubscriptionToggleButton::OnDestroyed() {
    IUILoggerController* console = UILoggerController::Instance();
    // Removes only what OnStart added, and only while the console still exists.
    if (_listening && console)
        console->OnSubscribedEvent().Remove(this, &LogSubscriptionToggleButton::OnSubscribedHandler);
    _listening = false;
}

void LogSubscriptionToggleButton::OnClick(const Engine::PointerEventData&) {
    if (IUILoggerController* console = UILoggerController::Instance())
        console->SetIsSubscribed(!console->IsSubscribed());
}

void LogSubscriptionToggleButton::OnSubscribedHandler(bool subscribed) {
    if (Engine::UIText* text = settings.statusText.Get()) text->text = subscribed ? kOnText : kOffText;
}

}  // namespace Lumeno
