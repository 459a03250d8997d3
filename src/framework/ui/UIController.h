#pragma once
// The scene's page switcher. The requested page type lives in a tracked value; every assignment
// switches pages, deciding which page is drawn on top and which one animates:
//   forward (to a higher Order): the current page hides with its animation on top, the next one
//     appears at once underneath;
//   back: the next page shows with its animation on top, the current one goes away at once as
//     soon as the next one starts showing.
// A switch counts as pending from the request until the animating page raises its show event,
// within the same call (at once when that page is already in the requested state); while
// pending, SetPage refuses.
#include <vector>

#include "framework/ui/Page.h"
#include "framework/ui/PageType.h"
#include "framework/ui/TrackedPageType.h"
#include "platform/core/Component.h"

namespace Lumeno {

class UIController final : public Engine::Component {
    ENGINE_COMPONENT(UIController)
public:
    struct Settings {
        std::vector<Engine::Ref<Page>> pageList;
        PageType currentPage = StartPage;  // the page shown when the scene starts
    };
    Settings settings;

    /// The live controller, or null.
    static UIController* Instance();

    /// Requests a page; false while a switch is pending or when it is already the current type.
    bool SetPage(PageType pageType);
    PageType GetCurrentPageType() const { return _currentPage.Value(); }
    Page* GetActivePage() const { return _activePage.Get(); }

    void OnCreated() override;
    void OnStart() override;
    void VisitRefs(Engine::RefVisitor& v) override {
        v(settings.pageList);
        v(_activePage);
    }

private:
    Page* GetPage(PageType pageType) const;
    void OnCurrentPageChanged(const PageType& pageType);
    /// `element.Show(show, immediate)`, then the end of the pending switch and `then`, once the
    /// element raises its show event; at once when it is already in that state and would raise none.
    template <class F>
    void ShowThen(UIElement& element, bool show, bool immediate, F then);
    /// Subscribes a handler to `element`'s show event that ends the pending switch, runs `then`
    /// and unsubscribes itself.
    template <class F>
    void OnNextShow(UIElement& element, F then);

    TrackedPageType _currentPage;
    Engine::Ref<Page> _activePage;
    bool _isTransition = false;
};

}  // namespace Lumeno
