/*
 * While subscribed, engine log lines arrive in OnMessageReceived, which sorts them by level into a
 * colour and passes them to ShowText. That takes a line object from the pool, fills it, moves it
 * to the top and schedules its return. The level methods can also be called directly and show a
 * line whether subscribed or not.
 */
#include "framework/console/UILoggerController.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "framework/core/SingleInstance.h"
#include "framework/console/UILogElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Lumeno {
namespace {

// An empty clock stands for the system clock, and a runtime reset makes it empty again.
UILoggerController::Clock& ClockRef() {
    static UILoggerController::Clock clock;
    static const bool installed = [] {
        Engine::Runtime::OnReset().Add([] { clock = nullptr; });
        return true;
    }();
    (void)installed;
    return clock;
}

std::string LocalTimeStamp() {
    const auto& clock = ClockRef();
    const std::time_t now = std::chrono::system_clock::to_time_t(clock ? clock() : std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // "HH:MM:SS" takes eight characters and a terminator, so 16 bytes are enough.
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

}  // namespace

IUILoggerController* UILoggerController::Instance() { return SingleInstance<UILoggerController>::Get(); }

void UILoggerController::SetClock(Clock clock) { ClockRef() = std::move(clock); }

void UILoggerController::OnCreated() {
    if (!SingleInstance<UILoggerController>::Claim(*this, this)) return;
    Engine::GameObject::MarkPersistent(GetGameObject());
}

// Takes the handler off the engine's log before the object goes; if it was subscribed, listeners
// are told of the change to false.
void UILoggerController::OnDestroyed() { SetIsSubscribed(false); }

void UILoggerController::SetIsSubscribed(bool value) {
    // Setting the same value again neither touches the log handler nor raises the event.
    if (value == _subscribed) return;
    // Stored before the event is raised, so a handler that reads IsSubscribed sees the new value.
    _subscribed = value;
    auto& log = Engine::EngineLog::MessageReceived();
    if (value) log.Add(this, &UILoggerController::OnMessageReceived);
    else log.Remove(this, &UILoggerController::OnMessageReceived);
    if (_onSubscribedEvent.HasHandlers()) _onSubscribedEvent.Raise(value);
}

void UILoggerController::OnMessageReceived(const std::string& condition, const std::string&, Engine::LogType type) {
    using Engine::LogType;
    switch (type) {
        case LogType::Warning: Warning(condition); break;
        case LogType::Log: Message(condition); break;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: Error(condition); break;
    }
}

void UILoggerController::Message(const std::string& text) { ShowText(text, kMessageColor, settings.defaultShowDelay); }
void UILoggerController::Warning(const std::string& text) { ShowText(text, kWarningColor, settings.defaultShowDelay); }
void UILoggerController::Error(const std::string& text) { ShowText(text, kErrorColor, settings.defaultShowDelay); }

void UILoggerController::ShowText(const std::string& message, Engine::Color color, float delay) {
    // A missing pool is a scene configuration fault; logging it here would feed back into this
    // handler, so the line is dropped.
    Pooling::Pool* pool = settings.uiTextsPool.Get();
    if (!pool) return;
    Engine::GameObject* line = pool->Get();
    // A hide still pending from the line's previous use (it was returned by other code) must not
    // hide the new line early.
    Engine::Tweens::Kill(line);
    if (UILogElement* element = line->GetComponent<UILogElement>())
        element->Setup(message, color, LocalTimeStamp(), color);
    line->GetTransform().SetAsFirstSibling();

    const float seconds = std::abs(delay);
    // The sign is dropped, so -5 also waits 5 seconds. Both 0 and NaN fail this comparison, and
    // the line then stays up with no return scheduled.
    if (!(seconds > std::numeric_limits<float>::denorm_min())) return;
    // The callback holds Refs instead of raw pointers so that it can check, when it fires, whether
    // pool and line still exist.
    Engine::Ref<Pooling::Pool> owner = pool;
    Engine::Ref<Engine::GameObject> shown = line;
    // Setting the line as the tween's target is what lets the Kill above find a pending hide when
    // the line is reused.
    Engine::Tweens::DelayedCall(
        seconds,
        [owner, shown] {
            if (owner && shown) owner->Return(shown);
        },
        true)
        .SetTarget(line);
}

}  // namespace Lumeno
