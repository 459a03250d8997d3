#pragma once
// Drives the component lifecycle: creation and enabling as objects come alive, the update list
// walked by the frame passes, the "before first frame" queue, and destruction (deferred or
// immediate). Destroyed objects lose their identity at once; their memory is freed at the end of
// the frame so that code still on the stack never touches freed memory.
#include <memory>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Object;

class Lifecycle {
public:
    /// Runs created/enabled for everything in the object's subtree that is now alive.
    static void Activate(GameObject& root);
    /// Runs disabled for everything in the subtree that is no longer active.
    static void Deactivate(GameObject& root);
    static void ComponentAdded(Component& c);
    static void SetComponentEnabled(Component& c, bool enabled);

    static void QueueDestroy(Object& target);
    static void DestroyNow(Object& target);
    /// Carries out the queued destroys and frees destroyed memory.
    static void EndOfFrame();

    enum class Pass { PhysicsStep, Frame, AfterFrame };
    static void RunPass(Pass pass);
    /// Runs "before first frame" for every live component that has not had it.
    static void FlushStarts();

    static std::size_t LiveCount();
    static void Clear();

private:
    static void GoLive(Component& c);
    static void LeaveLive(Component& c);
    static void DestroyObject(GameObject& g);
    static void DestroyComponent(Component& c);
    static void Compact();
    template <void (Component::*Hook)()>
    static void Walk(const std::vector<Component*>& order);
};

}  // namespace Engine
