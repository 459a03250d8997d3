#pragma once
// Something on screen that can be shown and hidden, together with the nested elements that follow
// it. The base element switches its object on and off; subclasses with a real animation override
// ShowAnimation and AnimationDuration. Every show or hide that changes the state ends with
// OnAnimationCompleteEvent, raised from an unscaled delayed call once the longest nested animation
// has had time to finish (never from inside Show, even when that duration is 0).
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/TweenHandle.h"

namespace Lumeno {

class UIElement : public Engine::Component {
    ENGINE_COMPONENT(UIElement)
public:
    UIElement() = default;
    /// A copy has no pending completion call of its own yet.
    UIElement(const UIElement& other);

    /// The longest AnimationDuration among the present nested elements; 0 without any.
    virtual float AnimationDuration() const;

    bool Shown() const { return _shown; }
    /// Shows or hides this element and its nested ones. `immediate` is passed on to the nested
    /// elements; this element's own animation always plays.
    void Show(bool show, bool immediate);

    /// First nested element whose object is named exactly `name`, or null.
    UIElement* GetNestedByName(std::string_view name) const;
    bool ContainsNested(const UIElement* uIElement) const;
    /// False (and nothing added) when the element is null, already nested, or would nest this
    /// element inside itself.
    bool AddNested(UIElement* uIElement);
    /// Removes the first occurrence; false when there was none.
    bool RemoveNested(const UIElement* uIElement);

    /// Raised at the start of every Show that changes the state, before any animation.
    Engine::Event<bool>& OnShowEvent() { return _onShowEvent; }
    Engine::Event<bool>& OnAnimationCompleteEvent() { return _onAnimationCompleteEvent; }

    void OnCreated() final;
    void OnDestroyed() final;
    void VisitRefs(Engine::RefVisitor& v) override { v(_nested); }

protected:
    virtual void OnAwakeHandler() {}
    virtual void OnDestroyHandler() {}
    /// Makes the element visible or invisible; the base switches its object active or inactive.
    virtual void ShowAnimation(bool show, bool immediate);
    void InvokeAnimCompleteEvent(bool show);

private:
    bool Reaches(const UIElement& target) const;

    std::vector<Engine::Ref<UIElement>> _nested;
    bool _shown = false;
    bool _inShowAnimation = false;  // this element's own Show is switching it on or off
    Engine::TweenHandle _delayCompleteTween;
    Engine::Event<bool> _onShowEvent;
    Engine::Event<bool> _onAnimationCompleteEvent;
};

}  // namespace Lumeno
