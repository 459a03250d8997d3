/*
 * Turns the polled primary pointer into drag and click hooks on UI objects. The first enabled
 * component installs Route as a listener of the input poll, and Route then runs with each poll. A
 * press picks its target through RaycastTop, and one static gesture carries that target and the
 * pointer positions from poll to poll until the release.
 */
#include "platform/ui/UIEventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace Engine {
namespace {

struct Gesture {
    Ref<GameObject> target;
    Vector2 pressPosition{0};
    Vector2 lastPosition{0};
};

void Route();

Gesture& G() {
    static Gesture gesture;
    // A static initialiser runs once, so Route is added a single time however many components get
    // enabled.
    static const bool installed = [] {
        Input::Polled().Add(Route);
        Runtime::OnReset().Add([] { gesture = Gesture{}; });
        return true;
    }();
    (void)installed;
    return gesture;
}

bool IsRaycastTarget(const GameObject& g) {
    for (const UIImage* image : g.GetComponents<UIImage>())
        if (image->IsActiveAndEnabled() && image->raycastTarget) return true;
    for (const UIText* text : g.GetComponents<UIText>())
        if (text->IsActiveAndEnabled() && text->raycastTarget) return true;
    return false;
}

/// Walks in drawing order and keeps the last hit, which is drawn on top.
void Walk(GameObject& g, Vector2 screenPoint, GameObject*& top) {
    // An inactive object ends the walk for its whole subtree.
    if (!g.ActiveInHierarchy()) return;
    if (const UIRect* rect = g.GetComponent<UIRect>(); rect && IsRaycastTarget(g)) {
        if (const UICanvas* canvas = rect->Canvas();
            canvas && canvas->IsActiveAndEnabled() && rect->WorldRect().Contains(canvas->ScreenToCanvas(screenPoint)))
            top = &g;
    }
    // Children are visited even when the parent was not hit, so a child reaching outside its
    // parent's rectangle can still be found.
    for (Transform* child : g.GetTransform().Children()) Walk(child->GetGameObject(), screenPoint, top);
}

template <class Hook>
void Send(GameObject& target, Hook hook) {
    // A hook may add or remove components; only those present now are called.
    for (Component* c : target.GetComponents<Component>())
        if (c->IsActiveAndEnabled()) hook(*c);
}

void Route() {
    Gesture& g = G();
    if (!UIEventSystem::Current()) {
        // Dropping the target here keeps a press begun under one dispatcher from ending as a click
        // under a later one.
        g.target.Reset();
        return;
    }
    const Vector2 position = Input::PointerPosition();
    if (Input::PointerWentDown()) {
        g.target = UIEventSystem::RaycastTop(position);
        // Both start at the press, so the first drag delta is measured from there: a press at
        // (100, 100) then a move to (110, 100) gives (10, 0).
        g.pressPosition = g.lastPosition = position;
    }
    if (Input::PointerHeld() && g.target && position != g.lastPosition) {
        PointerEventData data{position, position - g.lastPosition, g.pressPosition};
        g.lastPosition = position;
        Send(*g.target, [&](Component& c) { c.OnDrag(data); });
    }
    if (Input::PointerReleased()) {
        GameObject* pressed = g.target.Get();
        // The gesture is cleared before the click hooks run, so they find no press still pending.
        g.target.Reset();
        // Hit testing again means an element covered or moved away since the press gets no click;
        // dragging alone does not cancel one.
        if (pressed && UIEventSystem::RaycastTop(position) == pressed) {
            PointerEventData data{position, position - g.lastPosition, g.pressPosition};
            data.clickCount = 1;
            Send(*pressed, [&](Component& c) { c.OnClick(data); });
        }
    }
}

}  // namespace

Ref<UIEventSystem>& UIEventSystem::CurrentRef() {
    static Ref<UIEventSystem> current;
    return current;
}

UIEventSystem* UIEventSystem::Current() { return CurrentRef().Get(); }

GameObject* UIEventSystem::RaycastTop(Vector2 screenPoint) {
    GameObject* top = nullptr;
    // The persistent scene is walked first, so a hit in the active scene replaces one found there.
    for (Scene* scene : {&SceneLoader::Persistent(), &SceneLoader::Active()})
        for (GameObject* root : scene->RootObjects()) Walk(*root, screenPoint, top);
    return top;
}

void UIEventSystem::OnEnabled() {
    G();
    if (!CurrentRef()) CurrentRef() = this;
}

void UIEventSystem::OnDisabled() {
    // Only the current dispatcher gives up the place; disabling another leaves routing as it is.
    if (CurrentRef() == this) CurrentRef().Reset();
}

}  // namespace Engine
