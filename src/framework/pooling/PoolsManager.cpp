/*
 * Builds a table from type strings to pools when the component is created, then serves every
 * request by looking up that table. Calls that name a type throw when the table is not built or
 * the type is unknown, while calls that pass an object derive the type from its ITypedElement and
 * answer false instead. Pools are held through references that can become null, so an entry may
 * outlive its pool.
 */
#include "framework/pooling/PoolsManager.h"

#include <algorithm>

#include "framework/pooling/ITypedElement.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Errors.h"

namespace Lumeno::Pooling {

PoolsManager::PoolsManager(Settings settings)
    : _objectsForPooling(std::move(settings.objectsForPooling)), _initialCountPerType(settings.initialCountPerType) {}

void PoolsManager::OnCreated() {
    // A copied manager builds its own pools.
    _pools.clear();
    _poolsCreated = false;
    // With the flag still false, this refusal makes the calls that go through RequirePools throw;
    // Remove and Return answer false because the table is empty.
    if (GetTransform().ChildCount() > 0) {
        SetEnabled(false);
        Engine::EngineLog::Error("Remove all children from this game object: " + Name());
        return;
    }
    // Set before the loop, so the table counts as built even if every template is refused;
    // AvailableTypeStrings then returns an empty list rather than throwing.
    _poolsCreated = true;
    for (std::size_t i = 0; i < _objectsForPooling.size(); ++i) {
        if (Engine::GameObject* objectTemplate = _objectsForPooling[i].Get()) {
            Register(*objectTemplate);
        } else {
            Engine::EngineLog::Error("Pools manager '" + Name() + "' has an empty template entry at index " +
                                     std::to_string(i));
        }
    }
}

void PoolsManager::Register(Engine::GameObject& objectTemplate) {
    const std::string& name = objectTemplate.Name();
    // Looked up among the type strings: catches a template listed twice when named after its type.
    if (FindEntry(name)) {
        Engine::EngineLog::Error("Duplicate template '" + name + "' in the objects for pooling");
        return;
    }
    // From here on a refused template keeps its pool in the scene, unregistered.
    Pool* pool = Pool::Create(objectTemplate, _initialCountPerType, "Pool");
    const auto* typed = objectTemplate.GetComponent<ITypedElement>();
    if (!typed) {
        Engine::EngineLog::Error("No type found on template '" + name + "'");
        return;
    }
    std::string type = typed->TypeAsString();
    // The name check above misses this case: with "Coin" registered, a template named "GoldCoin"
    // of type "Coin" passes it and is caught only here.
    if (FindEntry(type)) {
        Engine::EngineLog::Error("No type found on template '" + name + "': type '" + type + "' already has a pool");
        return;
    }
    _pools.emplace_back(std::move(type), pool);
}

void PoolsManager::VisitRefs(Engine::RefVisitor& v) { v(_objectsForPooling); }

void PoolsManager::RequirePools() const {
    if (!_poolsCreated) throw Engine::NullReferenceError("Pools manager '" + Name() + "' has no pools");
}

// Linear search in registration order. The returned pointer points into _pools, so it must not be
// kept across a later registration or a clear.
const PoolsManager::PoolEntry* PoolsManager::FindEntry(std::string_view typeAsString) const {
    auto it =
        std::find_if(_pools.begin(), _pools.end(), [&](const auto& entry) { return entry.first == typeAsString; });
    return it == _pools.end() ? nullptr : &*it;
}

Pool& PoolsManager::PoolOf(std::string_view typeAsString) const {
    RequirePools();
    const PoolEntry* entry = FindEntry(typeAsString);
    if (!entry) throw Engine::KeyNotFoundError("No pool for type '" + std::string(typeAsString) + "'");
    return *entry->second;
}

// Gives null, without throwing, for a null object, an object with no ITypedElement, an
// unregistered type or a destroyed pool. The lookup goes by type string, so it does not prove that
// the object came from that pool.
Pool* PoolsManager::PoolOfObject(const Engine::Ref<Engine::GameObject>& go) const {
    const auto* typed = go ? go->GetComponent<ITypedElement>() : nullptr;
    const PoolEntry* entry = typed ? FindEntry(typed->TypeAsString()) : nullptr;
    return entry ? entry->second.Get() : nullptr;
}

std::vector<std::string> PoolsManager::AvailableTypeStrings() const {
    RequirePools();
    std::vector<std::string> keys;
    for (const auto& entry : _pools) keys.push_back(entry.first);
    return keys;
}

Engine::GameObject* PoolsManager::Get(std::string_view typeAsString) { return PoolOf(typeAsString).Get(); }

Engine::GameObject* PoolsManager::GetTemplate(std::string_view typeAsString) const {
    return PoolOf(typeAsString).Template();
}

bool PoolsManager::Remove(Engine::Ref<Engine::GameObject> go) {
    Pool* pool = PoolOfObject(go);
    // The pool has the last word: finding one by type is not enough for true.
    return pool && pool->Remove(go);
}

bool PoolsManager::Return(Engine::Ref<Engine::GameObject> go) {
    Pool* pool = PoolOfObject(go);
    return pool && pool->Return(go);
}

void PoolsManager::RemoveAll() {
    RequirePools();
    for (const auto& entry : _pools)
        if (Pool* pool = entry.second.Get()) pool->RemoveAll();
}

void PoolsManager::ReturnAll() {
    RequirePools();
    for (const auto& entry : _pools)
        if (Pool* pool = entry.second.Get()) pool->ReturnAll();
}

}  // namespace Lumeno::Pooling
