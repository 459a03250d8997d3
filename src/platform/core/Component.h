#pragma once
// Base of every component. Lifecycle, in order: created (when first in an active hierarchy),
// enabled, before first frame, then per frame: physics step(s), frame, after frame, and before
// render in the frames a host draws; disabled and destroyed at the end. Hooks are protected
// virtuals; the engine calls them through Lifecycle.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const { return *_transform; }
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* GetComponent() const;

    /// Runs the routine at once up to its first wait; it ends when it returns, is stopped, or this
    /// component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// The per-frame and contact hooks (Hook bits) this class overrides. The frame passes visit
    /// only the components that have something to run, and contact events reach only those that
    /// hear them. A class outside the ENGINE_COMPONENT family is visited by every pass and hears
    /// every event; a class derived from one inside it must declare the macro itself (as it must
    /// for Clone), or hooks it adds go unseen.
    enum Hook : unsigned {
        kPhysicsStepHook = 1,
        kFrameHook = 2,
        kAfterFrameHook = 4,
        kCollisionEnterHook = 8,
        kTriggerEnterHook = 16,
        kTriggerStayHook = 32,
        kTriggerExitHook = 64,
        kBeforeRenderHook = 128,
        kAllHooks = 255
    };
    virtual unsigned Hooks() const { return kAllHooks; }
    /// The frame passes' way into a class's hooks: plain functions, so that the walk calls a
    /// component without reading it (its class pointer and its class's table) first.
    using PassEntry = void (*)(Component&);
    struct PassEntries {
        PassEntry physicsStep, frame, afterFrame, beforeRender;
    };
    virtual const PassEntries& Entries() const;
    /// Declares the component's reference fields (see RefVisitor).
    virtual void VisitRefs(RefVisitor&) {}

    // Lifecycle hooks. Protected in spirit; public so that sibling components and the engine's
    // physics and UI dispatch can reach them without friendship chains.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    /// Runs only in the frames a host draws, just before it draws: for work nothing else reads.
    virtual void OnBeforeRender() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* _gameObject = nullptr;
    // Its object's transform, which never changes: reaching it reads neither the object nor more
    // than this component's first cache line.
    Transform* _transform = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _live = false;  // in the engine's update lists
    // Its slot in each pass's update list while live, so leaving them takes no search.
    std::uint32_t _passSlots[4] = {};
    bool _destroying = false;
    bool _isTransform = false;
};

}  // namespace Engine

namespace Engine {
/// The Hook bits of the hooks that T or a base between it and Component overrides: `&T::OnFrame`
/// names the nearest class that declares the hook.
template <class T>
constexpr unsigned OverriddenHooks() {
    using Hook = void (Component::*)();
    using CollisionHook = void (Component::*)(const Collision&);
    using TriggerHook = void (Component::*)(Collider&);
    return (std::is_same_v<decltype(&T::OnPhysicsStep), Hook> ? 0u : Component::kPhysicsStepHook) |
           (std::is_same_v<decltype(&T::OnFrame), Hook> ? 0u : Component::kFrameHook) |
           (std::is_same_v<decltype(&T::OnAfterFrame), Hook> ? 0u : Component::kAfterFrameHook) |
           (std::is_same_v<decltype(&T::OnBeforeRender), Hook> ? 0u : Component::kBeforeRenderHook) |
           (std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ? 0u : Component::kCollisionEnterHook) |
           (std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ? 0u : Component::kTriggerEnterHook) |
           (std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ? 0u : Component::kTriggerStayHook) |
           (std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook> ? 0u : Component::kTriggerExitHook);
}
}  // namespace Engine

namespace Engine {
/// T's hooks as pass entries. A final class's are called by name, which spares the virtual call;
/// another's through the virtual call, in case a class below it overrides them.
template <class T>
const Component::PassEntries& PassEntriesOf() {
    if constexpr (std::is_final_v<T>) {
        static constexpr Component::PassEntries entries{[](Component& c) { static_cast<T&>(c).T::OnPhysicsStep(); },
                                                        [](Component& c) { static_cast<T&>(c).T::OnFrame(); },
                                                        [](Component& c) { static_cast<T&>(c).T::OnAfterFrame(); },
                                                        [](Component& c) { static_cast<T&>(c).T::OnBeforeRender(); }};
        return entries;
    } else {
        static constexpr Component::PassEntries entries{
            [](Component& c) { c.OnPhysicsStep(); }, [](Component& c) { c.OnFrame(); },
            [](Component& c) { c.OnAfterFrame(); }, [](Component& c) { c.OnBeforeRender(); }};
        return entries;
    }
}
}  // namespace Engine

/// Declares the copy, type-name and frame-hook declarations of a concrete component class.
#define ENGINE_COMPONENT(Type)                                                                            \
public:                                                                                                   \
    const char* TypeName() const override { return #Type; }                                               \
    std::unique_ptr<::Engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
    unsigned Hooks() const override { return ::Engine::OverriddenHooks<Type>(); }                         \
    const PassEntries& Entries() const override { return ::Engine::PassEntriesOf<Type>(); }

#include "platform/core/GameObject.h"

template <class T>
T* Engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
