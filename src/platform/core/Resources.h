#pragma once
// Resources looked up by name: assets and object templates that content registers as factories.
// A resource is made on its first load and then shared. An asynchronous load completes at the end
// of the frame in which it was requested.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"

namespace Engine {

class ResourceRequest {
public:
    bool IsDone() const { return _done; }
    /// The loaded resource, or null (not found, or not done yet).
    Object* Asset() const { return _done ? Object::Find(_asset) : nullptr; }

private:
    friend class Resources;
    std::string _name;
    ObjectId _asset;
    bool _done = false;
};

class Resources {
public:
    static void RegisterAsset(std::string name, std::function<std::unique_ptr<Engine::Asset>()> factory);
    /// The factory builds the template with GameObject::CreateTemplate and returns its root.
    static void RegisterTemplate(std::string name, std::function<GameObject*()> factory);

    /// The resource, or null when nothing of that name is registered.
    static Object* Load(std::string_view name);
    template <class T>
    static T* Load(std::string_view name) {
        return dynamic_cast<T*>(Load(name));
    }
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name);

    static void Advance();
    /// Drops every loaded resource (registrations stay).
    static void ClearLoaded();
    static void Unregister(std::string_view name);
};

}  // namespace Engine
