/*
 * Shows and hides an element together with the elements nested in it. Show records the new state,
 * raises the show event, runs ShowAnimation, repeats the call on a snapshot of the nested list,
 * and then schedules the completion event after AnimationDuration. Creation starts every element
 * hidden unless its own first Show is what created it. AddNested keeps the nesting free of cycles,
 * which the recursive walks here depend on to end.
 */
#include "framework/ui/UIElement.h"

#include <algorithm>
#include <string>

#include "framework/util/TweenExtensions.h"
#include "platform/core/EngineLog.h"
#include "platform/tween/Tweens.h"

namespace Lumeno {

// Subscribers of both events are left out as well, and _inShowAnimation starts false, so the
// copy's OnCreated hides it.
UIElement::UIElement(const UIElement& other) : Engine::Component(other), _nested(other._nested), _shown(other._shown) {}

void UIElement::OnCreated() {
    OnAwakeHandler();
    // An element built inactive is created by its own first Show switching it on; hiding it here
    // would undo that Show after its listeners were told it is shown.
    if (_inShowAnimation) return;
    // A copy may carry true from its source, so the state is reset here. Calling ShowAnimation
    // directly bypasses Show, so no show event is raised and no completion call is scheduled.
    _shown = false;
    ShowAnimation(false, true);
}

void UIElement::OnDestroyed() { OnDestroyHandler(); }

float UIElement::AnimationDuration() const {
    float longest = 0;
    for (const auto& nested : _nested)
        if (const UIElement* e = nested.Get()) longest = std::max(longest, e->AnimationDuration());
    return longest;
}

void UIElement::Show(bool show, bool immediate) {
    if (_shown == show) return;
    // Stored before the event goes out, so a handler that asks for the same state again returns at
    // the check above instead of recursing.
    _shown = show;
    if (_onShowEvent.HasHandlers()) _onShowEvent.Raise(show);
    // When a show is reversed before its delay runs out, the older call is dropped without being
    // completed, so listeners don't get its outdated result.
    TweenExtensions::KillIfPlaying(_delayCompleteTween, false);
    _inShowAnimation = true;
    ShowAnimation(_shown, false);
    _inShowAnimation = false;
    // Handlers may change the list; walk a snapshot.
    const std::vector<Engine::Ref<UIElement>> nested = _nested;
    for (const auto& entry : nested) {
        if (UIElement* e = entry.Get()) {
            e->Show(show, immediate);
        } else {
            Engine::EngineLog::Error("Remove the empty entry from the nested list of '" + Name() + "'");
        }
    }
    _delayCompleteTween = Engine::Tweens::DelayedCall(
        AnimationDuration(), [this, show] { InvokeAnimCompleteEvent(show); }, true);
    _delayCompleteTween.SetTarget(this);  // dropped silently if the element is destroyed first
}

void UIElement::ShowAnimation(bool show, bool) { GetGameObject().SetActive(show); }

void UIElement::InvokeAnimCompleteEvent(bool show) {
    if (_onAnimationCompleteEvent.HasHandlers()) _onAnimationCompleteEvent.Raise(show);
}

UIElement* UIElement::GetNestedByName(std::string_view name) const {
    for (const auto& nested : _nested)
        if (UIElement* e = nested.Get(); e && e->Name() == name) return e;
    return nullptr;
}

bool UIElement::ContainsNested(const UIElement* uIElement) const {
    if (!uIElement) return false;
    return std::any_of(_nested.begin(), _nested.end(), [&](const auto& r) { return r.Get() == uIElement; });
}

bool UIElement::Reaches(const UIElement& target) const {
    if (this == &target) return true;
    return std::any_of(_nested.begin(), _nested.end(), [&](const auto& r) {
        const UIElement* e = r.Get();
        return e && e->Reaches(target);
    });
}

bool UIElement::AddNested(UIElement* uIElement) {
    if (!uIElement || ContainsNested(uIElement)) return false;
    // Reaches also matches the element itself, so self-nesting is refused too. If A nests B,
    // B.AddNested(A) finds B below A and fails; otherwise AnimationDuration would recurse without
    // end.
    if (uIElement->Reaches(*this)) {
        Engine::EngineLog::Error("'" + uIElement->Name() + "' cannot be nested in '" + Name() +
                                 "': it already contains it");
        return false;
    }
    _nested.emplace_back(uIElement);
    return true;
}

bool UIElement::RemoveNested(const UIElement* uIElement) {
    if (!uIElement) return false;
    auto it = std::find_if(_nested.begin(), _nested.end(), [&](const auto& r) { return r.Get() == uIElement; });
    if (it == _nested.end()) return false;
    _nested.erase(it);
    return true;
}

}  // namespace Lumeno
