#pragma once
// JSON test doubles for the preference stores' generic operations.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/IJsonConverter.h"
#include "platform/core/Json.h"

namespace Lumeno::Testing {

/// The engine's JSON text, counting how often each direction is asked for.
class CountingJsonConverter final : public IJsonConverter {
public:
    std::string SerializeValue(const Engine::JsonValue& value) const override {
        ++serializeCalls;
        return value.Dump();
    }
    Engine::JsonValue DeserializeValue(std::string_view json) const override {
        ++deserializeCalls;
        return Engine::JsonValue::Parse(json);
    }

    mutable int serializeCalls = 0;
    mutable int deserializeCalls = 0;
};

/// A small record saved as one JSON value.
struct Record {
    std::string name;
    int score = 0;
    std::vector<float> marks;

    bool operator==(const Record&) const = default;

    Engine::JsonValue ToJson() const {
        return Engine::JsonValue::Object{
            {"name", name}, {"score", score}, {"marks", Engine::JsonTraits<std::vector<float>>::ToJson(marks)}};
    }
    static Record FromJson(const Engine::JsonValue& json) {
        return {json.At("name").AsString(), Engine::JsonTraits<int>::FromJson(json.At("score")),
                Engine::JsonTraits<std::vector<float>>::FromJson(json.At("marks"))};
    }
};

}  // namespace Lumeno::Testing
