/*
 * Maps names to factories and makes each resource when it is first asked for. An entry remembers
 * the id of what it made, so later loads return the same object while it lives. Asynchronous
 * requests queue up until Advance, which answers them through the same Load.
 */
#include "platform/core/Resources.h"

#include <map>
#include <vector>

namespace Engine {
namespace {
struct Entry {
    std::function<std::unique_ptr<Asset>()> assetFactory;
    std::function<GameObject*()> templateFactory;
    std::unique_ptr<Asset> asset;
    ObjectId loaded;
};
struct State {
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::shared_ptr<ResourceRequest>> pending;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Resources::RegisterAsset(std::string name, std::function<std::unique_ptr<Asset>()> factory) {
    auto& e = S().entries[std::move(name)];
    // Registering a name again discards the old factory and destroys an asset the old entry owned.
    e = Entry{};
    e.assetFactory = std::move(factory);
}

void Resources::RegisterTemplate(std::string name, std::function<GameObject*()> factory) {
    auto& e = S().entries[std::move(name)];
    e = Entry{};
    e.templateFactory = std::move(factory);
}

Object* Resources::Load(std::string_view name) {
    auto it = S().entries.find(name);
    if (it == S().entries.end()) return nullptr;
    Entry& e = it->second;
    // A destroyed resource no longer resolves here, so the factory runs again; the same happens
    // after a factory returned null.
    if (Object* existing = Object::Find(e.loaded)) return existing;
    if (e.assetFactory) {
        e.asset = e.assetFactory();
        e.loaded = e.asset ? e.asset->Id() : ObjectId{};
    } else if (e.templateFactory) {
        GameObject* root = e.templateFactory();
        // Only the id of a template is kept; unlike an asset, the entry does not own it.
        e.loaded = root ? root->Id() : ObjectId{};
    }
    return Object::Find(e.loaded);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view name) {
    auto request = std::make_shared<ResourceRequest>();
    request->_name = std::string(name);
    S().pending.push_back(request);
    return request;
}

void Resources::Advance() {
    // The queue is taken out first, so requests made by a factory wait for the next Advance.
    auto pending = std::move(S().pending);
    S().pending.clear();
    for (auto& r : pending) {
        Object* o = Load(r->_name);
        r->_asset = o ? o->Id() : ObjectId{};
        r->_done = true;
    }
}

void Resources::ClearLoaded() {
    for (auto& [name, e] : S().entries) {
        e.asset.reset();
        e.loaded = {};
    }
    S().pending.clear();
}

void Resources::Unregister(std::string_view name) {
    auto it = S().entries.find(name);
    if (it != S().entries.end()) S().entries.erase(it);
}

}  // namespace Engine
