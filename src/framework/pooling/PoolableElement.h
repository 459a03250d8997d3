#pragma once
#include "framework/pooling/IPool.h"
#include "framework/pooling/IPoolable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Lumeno::Pooling {

/// Added by a pool to every copy it makes.
class PoolableElement : public Engine::Component, public IPoolable {
    ENGINE_COMPONENT(PoolableElement)
public:
    /// The owning pool, or null once it is gone.
    IPool* Pool() const { return _pool.Get(); }
    void SetPool(IPool* pool) { _pool = pool; }

    /// Forward to the owning pool with this copy's object (NullReferenceError once the pool is gone).
    bool Return() override;
    bool Remove() override;
    void OnActivated_() override;
    void OnDeactivated_() override;

    Engine::Event<> OnActivatedEvent;
    Engine::Event<> OnDeactivatedEvent;

    void VisitRefs(Engine::RefVisitor& v) override { v(_pool); }

private:
    Engine::Ref<IPool> _pool;
};

}  // namespace Lumeno::Pooling
