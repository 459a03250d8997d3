#pragma once
// The UI event dispatcher's component. The first enabled one becomes Current() until it is
// disabled or destroyed; while there is one, the primary pointer is routed to UI elements.
//
// Hit testing: an element is hit when its object is active in the hierarchy, carries an enabled
// UIImage or UIText marked as a raycast target, and its rectangle contains the pointer. Of several
// hits the topmost wins, that is the one drawn last: children above their parent, later siblings
// above earlier ones, later canvases above earlier ones. The element hit when the pointer goes
// down receives the gesture: OnDrag on every frame the pointer moved while held (the delta in
// pixels, also once the pointer has left the element), and OnClick when the pointer is released
// over that same element. Hooks go to the element's own enabled components.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

class GameObject;

class UIEventSystem final : public Component {
    ENGINE_COMPONENT(UIEventSystem)
public:
    /// The live dispatcher, or null.
    static UIEventSystem* Current();
    /// The topmost element under a screen point (pixels, origin bottom-left), or null.
    static GameObject* RaycastTop(Vector2 screenPoint);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    static Ref<UIEventSystem>& CurrentRef();
};

}  // namespace Engine
