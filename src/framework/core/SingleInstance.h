#pragma once
// The static `Instance` slot of a service or controller, typed by its interface where it has one.
// The first component to claim it keeps it; a later copy destroys its own object. The slot empties
// by itself when its holder dies, so a controller created after the old one's death takes over.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Lumeno {

enum class DuplicateDestroy { EndOfFrame, Immediately };

template <class Slot>
class SingleInstance {
public:
    static Slot* Get() { return _slot.Get(); }
    static void Set(Slot* holder) { _slot = holder; }

    /// Makes `holder` (the component `self`, seen as Slot) the instance unless another live one
    /// holds the slot; then destroys self's object and returns false.
    static bool Claim(Engine::Component& self, Slot* holder, DuplicateDestroy when = DuplicateDestroy::EndOfFrame) {
        if (_slot && _slot.Get() != holder) {
            if (when == DuplicateDestroy::Immediately) Engine::GameObject::DestroyImmediate(&self.GetGameObject());
            else Engine::GameObject::Destroy(&self.GetGameObject());
            return false;
        }
        _slot = holder;
        return true;
    }

private:
    // Constant-initialised, so reading it takes no guard.
    static inline Engine::Ref<Slot> _slot;
};

}  // namespace Lumeno
