#pragma once
// The on-screen console: while subscribed, every line written to the engine's log is shown as a
// pooled line object at the top of its list, with a local "HH:mm:ss" time stamp, in the colour of
// its level, and is returned to the pool after the show delay of real time (0 keeps it). Lines
// logged while unsubscribed are not shown later. A single persistent instance.
#include <chrono>
#include <functional>
#include <string>

#include "framework/console/IUILoggerController.h"
#include "framework/pooling/Pool.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {

class UILoggerController final : public Engine::Component, public IUILoggerController {
    ENGINE_COMPONENT(UILoggerController)
public:
    static constexpr Engine::Color kMessageColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr Engine::Color kWarningColor{1, 235.f / 255.f, 4.f / 255.f, 1};
    static constexpr Engine::Color kErrorColor{1, 0, 0, 1};

    struct Settings {
        Engine::Ref<Pooling::Pool> uiTextsPool;  // its template carries a UILogElement
        float defaultShowDelay = 5;              // seconds; 0 keeps lines until returned otherwise
    };
    Settings settings;

    /// The live console, or null.
    static IUILoggerController* Instance();

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    /// Where time stamps come from (the system clock unless set; reset with the runtime).
    static void SetClock(Clock clock);

    bool IsSubscribed() const override { return _subscribed; }
    void SetIsSubscribed(bool value) override;
    Engine::Event<bool>& OnSubscribedEvent() override { return _onSubscribedEvent; }

    void OnMessageReceived(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    void Message(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);

    void OnCreated() override;
    void OnDestroyed() override;
    void VisitRefs(Engine::RefVisitor& v) override { v(settings.uiTextsPool); }

private:
    void ShowText(const std::string& message, Engine::Color color, float delay);

    bool _subscribed = false;
    Engine::Event<bool> _onSubscribedEvent;
};

}  // namespace Lumeno
