/*
 * Moves copies of one template between an idle list and a handed-out list. GetTemplateInstance
 * makes every copy and enters it in _allItemsList and in one of the other two; Get and Return then
 * move the handle, switch the active flag and notify the copy's IPoolable, in that order. Remove
 * takes a copy out of all lists before destroying it.
 */
#include "framework/pooling/Pool.h"

#include <algorithm>

#include "framework/pooling/IPoolable.h"
#include "framework/pooling/PoolableElement.h"
#include "platform/core/Errors.h"

namespace Lumeno::Pooling {
namespace {

using Handle = Engine::Ref<Engine::GameObject>;

// By identity, not liveness: every destroyed handle would otherwise match every other one.
bool Erase(std::vector<Handle>& list, const Handle& go) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Handle& h) { return h.Id() == go.Id(); });
    // A handle with slot 0 never matches. The erase below keeps the order of the rest, on which
    // reuse from the end depends.
    if (go.Id().slot == 0 || it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

Pool::Pool(Settings settings) : _template(settings.template_), _initialCount(settings.initialCount) {}

Pool* Pool::Create(Engine::GameObject& template_, int initialCount, std::string goName) {
    Pool* pool = Engine::GameObject::Create(std::move(goName))->AddComponent<Pool>();
    pool->_template = &template_;
    pool->_initialCount = initialCount;
    // The count is set only after AddComponent, so an OnCreated run inside that call would have
    // made no copies. FillUp adds just the shortfall, so a later OnCreated does not double them.
    pool->FillUp();
    return pool;
}

void Pool::OnCreated() { FillUp(); }

void Pool::VisitRefs(Engine::RefVisitor& v) {
    v(_template);
    v(_allItemsList);
    v(_activeItemsList);
    v(_inactiveItemsList);
}

void Pool::FillUp() {
    for (int n = _initialCount - static_cast<int>(_allItemsList.size()); n > 0; --n) GetTemplateInstance(false);
}

Engine::GameObject* Pool::GetTemplateInstance(bool activeAfterAdding) {
    if (!_template) throw Engine::NullReferenceError("Pool on '" + Name() + "' has no template to copy");
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*_template, GetTransform());
    // The number is the list size before adding. With copies 0, 1 and 2, removing one makes the
    // next copy 2 again, so names can repeat; lookups go by handle.
    copy->SetName("Pooled_" + _template->Name() + "_" + std::to_string(_allItemsList.size()));
    copy->AddComponent<PoolableElement>()->SetPool(this);
    _allItemsList.emplace_back(copy);
    (activeAfterAdding ? _activeItemsList : _inactiveItemsList).emplace_back(copy);
    if (copy->ActiveSelf() != activeAfterAdding) copy->SetActive(activeAfterAdding);
    return copy;
}

Engine::GameObject* Pool::Get() {
    Engine::GameObject* copy = _inactiveItemsList.empty() ? nullptr : _inactiveItemsList.back().Get();
    if (copy) {
        _inactiveItemsList.pop_back();
        _activeItemsList.emplace_back(copy);
        copy->SetActive(true);
    } else {
        copy = GetTemplateInstance(true);
    }
    // Runs for reused and new copies alike, once the lists already show the copy as handed out.
    if (auto* poolable = copy->GetComponent<IPoolable>()) poolable->OnActivated_();
    return copy;
}

bool Pool::Return(Engine::Ref<Engine::GameObject> go) {
    // An idle copy is not in this list, so returning it twice gives false and cannot list it
    // twice.
    if (!Erase(_activeItemsList, go)) return false;
    _inactiveItemsList.push_back(go);
    if (Engine::GameObject* object = go.Get()) {
        object->SetActive(false);
        if (auto* poolable = object->GetComponent<IPoolable>()) poolable->OnDeactivated_();
    }
    return true;
}

void Pool::ReturnAll() {
    // Return erases from _activeItemsList, so the loop walks a snapshot.
    const auto snapshot = _activeItemsList;
    for (const auto& go : snapshot) Return(go);
}

bool Pool::Remove(Engine::Ref<Engine::GameObject> go) {
    if (!Erase(_allItemsList, go)) return false;
    // A handed-out copy is first moved to the idle list and told of its deactivation; for an idle
    // one this does nothing. Either way the next line finds it in the idle list.
    Return(go);
    Erase(_inactiveItemsList, go);
    Engine::GameObject::Destroy(go.Get());
    return true;
}

void Pool::RemoveAll() {
    const auto snapshot = _allItemsList;
    for (const auto& go : snapshot) Remove(go);
}

}  // namespace Lumeno::Pooling
