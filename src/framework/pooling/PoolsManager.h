#pragma once
// Builds one pool per template of its settings when it is created. Each pool sits on its own new
// top-level object named "Pool" (this object must have no children, or the manager disables
// itself). Set-up problems go straight to the engine's log as errors:
//  - a template whose name is already a registered type string is a duplicate: no pool;
//  - a template without an ITypedElement, or whose type string is already registered, keeps its
//    pool in the scene but unregistered.
#include <string>
#include <utility>
#include <vector>

#include "framework/pooling/IPoolsManager.h"
#include "framework/pooling/Pool.h"
#include "platform/core/Component.h"

namespace Lumeno::Pooling {

class PoolsManager : public Engine::Component, public IPoolsManager {
    ENGINE_COMPONENT(PoolsManager)
public:
    struct Settings {
        std::vector<Engine::Ref<Engine::GameObject>> objectsForPooling;
        int initialCountPerType = 4;
    };

    PoolsManager() = default;
    explicit PoolsManager(Settings settings);

    // Until the pools are built (or when set-up refused), these throw Engine::NullReferenceError.
    // Pools destroyed by other code are skipped by RemoveAll and ReturnAll.
    std::vector<std::string> AvailableTypeStrings() const override;
    using IPoolsManager::Get;
    Engine::GameObject* Get(std::string_view typeAsString) override;
    Engine::GameObject* GetTemplate(std::string_view typeAsString) const override;
    void RemoveAll() override;
    void ReturnAll() override;

    /// Forward to the pool of `go`'s type string; false when there is none.
    bool Remove(Engine::Ref<Engine::GameObject> go) override;
    bool Return(Engine::Ref<Engine::GameObject> go) override;

    void OnCreated() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    using PoolEntry = std::pair<std::string, Engine::Ref<Pool>>;
    using PoolTable = std::vector<PoolEntry>;

    /// NullReferenceError while the pool table does not exist.
    void RequirePools() const;
    /// The entry under the key, whether or not its pool is still alive.
    const PoolEntry* FindEntry(std::string_view typeAsString) const;
    Pool& PoolOf(std::string_view typeAsString) const;
    Pool* PoolOfObject(const Engine::Ref<Engine::GameObject>& go) const;
    void Register(Engine::GameObject& objectTemplate);

    std::vector<Engine::Ref<Engine::GameObject>> _objectsForPooling;
    int _initialCountPerType = 4;
    bool _poolsCreated = false;
    PoolTable _pools;  // in registration order
};

}  // namespace Lumeno::Pooling
