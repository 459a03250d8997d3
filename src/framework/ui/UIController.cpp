/*
 * Keeps one page of a configured list open and animates the change to another. SetPage changes the
 * tracked page type, whose change event leads to OnCurrentPageChanged, which picks the animation
 * from the two pages' orders. While one page replaces another, _isTransition makes SetPage refuse
 * requests, and the animated page's next show event releases it.
 */
#include "framework/ui/UIController.h"

#include <memory>

#include "framework/core/SingleInstance.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {
namespace {
void BringToFront(Page& page) { page.GetTransform().SetAsLastSibling(); }
}  // namespace

UIController* UIController::Instance() { return SingleInstance<UIController>::Get(); }

void UIController::OnCreated() {
    // A duplicate leaves before subscribing, so it never handles page changes.
    if (!SingleInstance<UIController>::Claim(*this, this)) return;
    _currentPage.SetValue(settings.currentPage);  // nothing subscribed yet: only seeds the value
    _currentPage.OnValueChanged.Add(this, &UIController::OnCurrentPageChanged);
}

void UIController::OnStart() {
    if (Instance() != this) return;  // a duplicate waiting for its destruction
    Page* page = GetPage(_currentPage.Value());
    if (page) page->Show(true, true);
    _isTransition = false;
    // Stays null when the list has no page of the starting type; the first switch then simply
    // shows its page, with none to hide.
    _activePage = page;
}

bool UIController::SetPage(PageType pageType) {
    // A request refused during a transition is not queued. True means that the page type changed,
    // even if no listed page has that type.
    if (_isTransition || pageType == _currentPage.Value()) return false;
    _currentPage.SetValue(pageType);
    return true;
}

// The first match wins when two pages share a type; empty entries are skipped.
Page* UIController::GetPage(PageType pageType) const {
    for (const auto& entry : settings.pageList)
        if (Page* page = entry.Get(); page && page->PageType() == pageType) return page;
    return nullptr;
}

template <class F>
void UIController::ShowThen(UIElement& element, bool show, bool immediate, F then) {
    if (element.Shown() == show) {
        // Show would return without raising the show event the switch waits for.
        _isTransition = false;
        then();
        return;
    }
    // Subscribed before Show, so that an event raised within the call is not missed.
    OnNextShow(element, then);
    element.Show(show, immediate);
}

// Runs the callback at the element's next show event only. The token is shared through a pointer
// because the handler has to capture it before Add has returned its value.
template <class F>
void UIController::OnNextShow(UIElement& element, F then) {
    // The handler outlives neither the element (its event goes with it) nor, usefully, this
    // controller, which it only touches while alive.
    auto token = std::make_shared<Engine::EventToken>();
    Engine::Ref<UIController> self(this);
    Engine::Ref<UIElement> source(&element);
    *token = element.OnShowEvent().Add([self, source, token, then](bool) {
        if (UIElement* e = source.Get()) e->OnShowEvent().Remove(*token);
        if (UIController* controller = self.Get()) {
            controller->_isTransition = false;
            then();
        }
    });
}

void UIController::OnCurrentPageChanged(const PageType& pageType) {
    Page* current = _activePage.Get();
    Page* next = GetPage(pageType);
    if (next == current) return;

    if (!next) {
        // Here current cannot be null: next is, and the two differ.
        BringToFront(*current);
        // Logs whether this handler is unset, which it never is.
        ShowThen(*current, false, false, [] { Engine::EngineLog::Info("False"); });
        _activePage.Reset();
    } else if (!current) {
        BringToFront(*next);
        ShowThen(*next, true, false, [] {});
        _activePage = next;
    } else if (current->Order() < next->Order()) {
        _isTransition = true;
        _activePage = next;
        BringToFront(*next);
        // Going forward, as from order 0 to 1, the old page ends up in front and animates away,
        // uncovering the new one shown at once behind it.
        BringToFront(*current);
        ShowThen(*current, false, false, [] {});
        next->Show(true, true);
    } else {
        _isTransition = true;
        _activePage = next;
        // Going back, or between equal orders, the new page animates in over the old one, which
        // must stay visible until it is covered.
        BringToFront(*current);
        BringToFront(*next);
        // The old page may be destroyed before the animation ends, so the callback holds a
        // reference it can test.
        Engine::Ref<Page> previous(current);
        ShowThen(*next, true, false, [previous] {
            if (Page* page = previous.Get()) page->Show(false, true);
        });
    }
}

}  // namespace Lumeno
