#pragma once
// Hands out copies of one template instead of creating and destroying scene objects during play.
// Objects are passed as weak handles and matched by identity, so a copy that other code destroyed
// can still be returned or removed by its stale handle.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Lumeno::Pooling {

class IPool {
public:
    virtual ~IPool() = default;

    /// An idle copy (the most recently returned first), or a new one; active on return.
    virtual Engine::GameObject* Get() = 0;
    /// Get(), then the copy's first T (null when it has none).
    template <class T>
    T* Get() {
        return Get()->GetComponent<T>();
    }
    /// False when the object is not a handed-out copy of this pool.
    virtual bool Return(Engine::Ref<Engine::GameObject> go) = 0;
    virtual void ReturnAll() = 0;
    /// Takes a copy out of the pool and destroys it (end of frame); false when not owned.
    virtual bool Remove(Engine::Ref<Engine::GameObject> go) = 0;
    virtual void RemoveAll() = 0;
};

}  // namespace Lumeno::Pooling
