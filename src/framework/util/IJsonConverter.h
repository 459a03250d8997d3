#pragma once
// Converts values to and from JSON text for the preference stores' generic operations.
//
// C++ templates cannot be virtual, so an implementation supplies the text step over
// Engine::JsonValue (SerializeValue / DeserializeValue), and the typed Serialize<T> / Deserialize<T>
// wrappers map T to and from JsonValue through Engine::JsonTraits<T>. A type becomes convertible by
// giving it ToJson/FromJson members or a JsonTraits specialisation (see platform/core/Json.h).
// Bad text or a value that does not fit T throws Engine::JsonError.
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace Lumeno {

class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    template <class T>
    std::string Serialize(const T& obj) const {
        return SerializeValue(Engine::JsonTraits<T>::ToJson(obj));
    }

    template <class T>
    T Deserialize(std::string_view json) const {
        return Engine::JsonTraits<T>::FromJson(DeserializeValue(json));
    }

    virtual std::string SerializeValue(const Engine::JsonValue& value) const = 0;
    virtual Engine::JsonValue DeserializeValue(std::string_view json) const = 0;
};

}  // namespace Lumeno
