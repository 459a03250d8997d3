/*
 * Supplies the text step behind IJsonConverter's typed wrappers by delegating both directions to
 * Engine::JsonValue.
 */
#include "framework/util/EngineJsonConverter.h"

namespace Lumeno {

std::string EngineJsonConverter::SerializeValue(const Engine::JsonValue& value) const { return value.Dump(); }

Engine::JsonValue EngineJsonConverter::DeserializeValue(std::string_view json) const {
    return Engine::JsonValue::Parse(json);
}

}  // namespace Lumeno
