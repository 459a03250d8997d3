#pragma once
// Owns copies of one template as children of its own object. A copy is either idle (inactive, in
// _inactiveItemsList) or handed out (active, in _activeItemsList); _allItemsList holds both, in
// creation order. Idle copies are reused from the end of the list, so the most recently returned
// comes back first and Get/Return only move handles and switch the active flag. The pool grows
// by one copy whenever no live idle copy is at hand; it has no upper bound.
//
// Entries are weak handles: a copy destroyed by other code stays listed (an idle one at the end
// of the list makes every Get create a new copy) until Remove or RemoveAll takes it out.
#include <string>
#include <vector>

#include "framework/pooling/IPool.h"
#include "platform/core/Component.h"

namespace Lumeno::Pooling {

class Pool : public Engine::Component, public IPool {
    ENGINE_COMPONENT(Pool)
public:
    struct Settings {
        Engine::Ref<Engine::GameObject> template_{};
        /// Copies made in advance when the pool is created.
        int initialCount = 0;
    };

    Pool() = default;
    explicit Pool(Settings settings);

    /// A new top-level object named `goName` holding a pool with `initialCount` idle copies.
    static Pool* Create(Engine::GameObject& template_, int initialCount, std::string goName);

    Engine::GameObject* Template() const { return _template.Get(); }

    using IPool::Get;
    Engine::GameObject* Get() override;
    bool Return(Engine::Ref<Engine::GameObject> go) override;
    void ReturnAll() override;
    bool Remove(Engine::Ref<Engine::GameObject> go) override;
    void RemoveAll() override;

    void OnCreated() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    void FillUp();
    Engine::GameObject* GetTemplateInstance(bool activeAfterAdding);

    Engine::Ref<Engine::GameObject> _template;
    int _initialCount = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _allItemsList;
    std::vector<Engine::Ref<Engine::GameObject>> _activeItemsList;
    std::vector<Engine::Ref<Engine::GameObject>> _inactiveItemsList;
};

}  // namespace Lumeno::Pooling
