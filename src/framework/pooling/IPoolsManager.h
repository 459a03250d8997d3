#pragma once
// One pool per registered template, found by the type string the template declares
// (ITypedElement). Lookups by an unknown type string throw Engine::KeyNotFoundError; Return and
// Remove report any failure to find the pool as false instead.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/util/EnumInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Lumeno::Pooling {

class IPoolsManager {
public:
    virtual ~IPoolsManager() = default;

    virtual std::vector<std::string> AvailableTypeStrings() const = 0;
    virtual Engine::GameObject* Get(std::string_view typeAsString) = 0;
    /// Get(typeAsString), then the copy's first T (null when it has none).
    template <class T>
    T* Get(std::string_view typeAsString) {
        return Get(typeAsString)->GetComponent<T>();
    }
    /// Keyed by the member name of `type`.
    template <class T, ReflectedEnum TType>
    T* Get(TType type) {
        return Get<T>(EnumToString(type));
    }
    virtual Engine::GameObject* GetTemplate(std::string_view typeAsString) const = 0;
    virtual bool Remove(Engine::Ref<Engine::GameObject> go) = 0;
    virtual void RemoveAll() = 0;
    virtual bool Return(Engine::Ref<Engine::GameObject> go) = 0;
    virtual void ReturnAll() = 0;
};

}  // namespace Lumeno::Pooling
