#pragma once
#include "framework/util/IJsonConverter.h"

namespace Lumeno {

/// The engine's serializer: compact text (no indentation), strict parsing. Holds no state.
class EngineJsonConverter final : public IJsonConverter {
public:
    std::string SerializeValue(const Engine::JsonValue& value) const override;
    Engine::JsonValue DeserializeValue(std::string_view json) const override;
};

}  // namespace Lumeno
