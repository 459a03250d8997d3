#pragma once
// Asks the page controller for a page when clicked, and tells its listeners whether the request
// was accepted.
#include "framework/ui/PageType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Lumeno {

class PageButton final : public Engine::Component {
    ENGINE_COMPONENT(PageButton)
public:
    struct Settings {
        PageType page = StartPage;
    };
    Settings settings;

    /// Raised after every click with SetPage's result (false when there is no controller).
    Engine::Event<bool>& OnClickEvent() { return _onClickEvent; }

    void OnClick(const Engine::PointerEventData& eventData) override;

private:
    Engine::Event<bool> _onClickEvent;
};

}  // namespace Lumeno
