#pragma once
// Drives the component lifecycle: creation and enabling as objects come alive, the update list
// walked by the frame passes, the "before first frame" queue, and destruction (deferred or
// immediate). Destroyed objects lose their identity at once; their memory is freed at the end of
// the frame so that code still on the stack never touches freed memory.
#include <cstddef>
#include <cstdint>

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

    /// BeforeRender is run by the host that draws, in the frames it draws.
    enum class Pass { PhysicsStep, Frame, AfterFrame, BeforeRender };
    static void RunPass(Pass pass);
    /// A live component with nothing to do in a pass can sleep through it, keeping its place: once
    /// woken it runs again from there, in the very walk under way if that has not passed it yet.
    /// Leaving and going live again wakes it.
    static void Sleep(Component& c, Pass pass) { SetAsleep(c, pass, true); }
    static void Wake(Component& c, Pass pass) { SetAsleep(c, pass, false); }
    /// Runs "before first frame" for every live component that has not had it.
    static void FlushStarts();

    static std::size_t LiveCount();
    /// Counts components going live and leaving: while it holds, the set of live components (and
    /// so of those any hook reaches) is the same.
    static std::uint64_t LiveChanges();
    static void Clear();

private:
    static void SetAsleep(Component& c, Pass pass, bool asleep);
    static void GoLive(Component& c);
    static void LeaveLive(Component& c);
    static void DestroyObject(GameObject& g);
    static void DestroyComponent(Component& c);
    static void Compact();
};

}  // namespace Engine
