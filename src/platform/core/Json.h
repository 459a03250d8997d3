#pragma once
// JSON values and text for the rest of the system; the parser and writer behind it stay in Json.cpp.
//
// - Numbers keep their kind: integers (int64, plus uint64 for values above the int64 range) and
//   doubles are distinct, so 3 and 3.0 are different values and both survive a text round trip.
//   Doubles are written with the shortest text that reads back to the same bits; a float widened to
//   double therefore also reads back bit-exactly. JSON cannot hold NaN or infinity: such a number
//   is refused when the value is built, never written as something else.
// - Object keys are kept sorted (byte order), so Dump is deterministic whatever the build order.
// - Dump refuses strings that are not valid UTF-8 rather than altering them.
// - Every failure throws JsonError with a message that says what was wrong.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Kind of a JsonValue; UInt only ever holds integers above the int64 range.
enum class JsonType { Null, Bool, Int, UInt, Double, String, Array, Object };

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    /// Parse refuses more arrays and objects nested inside one another than this (hostile text
    /// would otherwise exhaust the stack).
    static constexpr int kMaxDepth = 512;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : _value(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonValue(T value) {
        if constexpr (std::is_signed_v<T>) _value = static_cast<std::int64_t>(value);
        else if (static_cast<std::uint64_t>(value) <= std::uint64_t{std::numeric_limits<std::int64_t>::max()})
            _value = static_cast<std::int64_t>(value);
        else _value = static_cast<std::uint64_t>(value);
    }
    /// Throws JsonError for NaN and infinities.
    JsonValue(double value);
    JsonValue(std::string value) : _value(std::move(value)) {}
    JsonValue(std::string_view value) : _value(std::string(value)) {}
    JsonValue(const char* value) : _value(std::string(value)) {}
    JsonValue(Array value) : _value(std::move(value)) {}
    JsonValue(Object value) : _value(std::move(value)) {}

    JsonType Type() const { return static_cast<JsonType>(_value.index()); }
    bool IsNull() const { return Type() == JsonType::Null; }
    bool IsBool() const { return Type() == JsonType::Bool; }
    bool IsInteger() const { return Type() == JsonType::Int || Type() == JsonType::UInt; }
    bool IsNumber() const { return IsInteger() || Type() == JsonType::Double; }
    bool IsString() const { return Type() == JsonType::String; }
    bool IsArray() const { return Type() == JsonType::Array; }
    bool IsObject() const { return Type() == JsonType::Object; }

    // The accessors throw JsonError when the value is of another kind or out of range.
    bool AsBool() const;
    /// An integer, or a double with an integral value, that fits in int64.
    std::int64_t AsInt64() const;
    /// A non-negative integer, or a double with a non-negative integral value, that fits in uint64.
    std::uint64_t AsUInt64() const;
    /// Any number; integers beyond 2^53 are rounded to the nearest double.
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const Object& AsObject() const;

    /// The member named `key`, or nullptr when this is not an object or has no such member.
    const JsonValue* Find(std::string_view key) const;
    /// The member named `key`; throws JsonError when this is not an object or has no such member.
    const JsonValue& At(std::string_view key) const;

    /// Compact text: no indentation, no spaces.
    std::string Dump() const;
    /// Reads one complete JSON text (surrounding whitespace allowed, nothing else).
    static JsonValue Parse(std::string_view text);

    static std::string_view TypeName(JsonType type);

    /// Structural equality; numbers of different kinds (1 and 1.0) are not equal.
    bool operator==(const JsonValue&) const = default;

private:
    // Alternative order matches JsonType.
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object> _value;
};

/// Types that serialise themselves: `JsonValue ToJson() const` and `static T FromJson(const JsonValue&)`.
template <class T>
concept JsonMembers = requires(const T& value, const JsonValue& json) {
    { value.ToJson() } -> std::convertible_to<JsonValue>;
    { T::FromJson(json) } -> std::convertible_to<T>;
};

/// Conversion of a C++ type to and from JsonValue; FromJson throws JsonError on a mismatch.
template <class T>
struct JsonTraits {
    static_assert(JsonMembers<T>,
                  "give the type JsonValue ToJson() const and static T FromJson(const JsonValue&), "
                  "or specialise Engine::JsonTraits for it");
    static JsonValue ToJson(const T& value) { return value.ToJson(); }
    static T FromJson(const JsonValue& json) { return T::FromJson(json); }
};

template <>
struct JsonTraits<bool> {
    static JsonValue ToJson(bool value) { return JsonValue(value); }
    static bool FromJson(const JsonValue& json) { return json.AsBool(); }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct JsonTraits<T> {
    static JsonValue ToJson(T value) { return JsonValue(value); }
    static T FromJson(const JsonValue& json) {
        if constexpr (std::is_signed_v<T>) {
            const std::int64_t value = json.AsInt64();
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                throw JsonError("JSON number " + std::to_string(value) + " does not fit in a " +
                                std::to_string(8 * sizeof(T)) + "-bit signed integer");
            return static_cast<T>(value);
        } else {
            const std::uint64_t value = json.AsUInt64();
            if (value > std::numeric_limits<T>::max())
                throw JsonError("JSON number " + std::to_string(value) + " does not fit in a " +
                                std::to_string(8 * sizeof(T)) + "-bit unsigned integer");
            return static_cast<T>(value);
        }
    }
};

template <class T>
requires(std::same_as<T, float> || std::same_as<T, double>) struct JsonTraits<T> {
    static JsonValue ToJson(T value) { return JsonValue(static_cast<double>(value)); }
    static T FromJson(const JsonValue& json) {
        const double value = json.AsDouble();
        if constexpr (std::same_as<T, float>) {
            if (value > std::numeric_limits<float>::max() || value < std::numeric_limits<float>::lowest())
                throw JsonError("JSON number " + json.Dump() + " is out of range for a float");
        }
        return static_cast<T>(value);
    }
};

template <>
struct JsonTraits<std::string> {
    static JsonValue ToJson(const std::string& value) { return JsonValue(value); }
    static std::string FromJson(const JsonValue& json) { return json.AsString(); }
};

template <class T>
struct JsonTraits<std::vector<T>> {
    static JsonValue ToJson(const std::vector<T>& value) {
        JsonValue::Array array;
        array.reserve(value.size());
        for (const auto& item : value) array.push_back(JsonTraits<T>::ToJson(item));
        return JsonValue(std::move(array));
    }
    static std::vector<T> FromJson(const JsonValue& json) {
        std::vector<T> value;
        value.reserve(json.AsArray().size());
        for (const auto& item : json.AsArray()) value.push_back(JsonTraits<T>::FromJson(item));
        return value;
    }
};

template <class T>
struct JsonTraits<std::map<std::string, T>> {
    static JsonValue ToJson(const std::map<std::string, T>& value) {
        JsonValue::Object object;
        for (const auto& [key, item] : value) object.emplace(key, JsonTraits<T>::ToJson(item));
        return JsonValue(std::move(object));
    }
    static std::map<std::string, T> FromJson(const JsonValue& json) {
        std::map<std::string, T> value;
        for (const auto& [key, item] : json.AsObject()) value.emplace(key, JsonTraits<T>::FromJson(item));
        return value;
    }
};

/// Vectors are objects with one member per component: {"x":..,"y":..[,"z":..[,"w":..]]}.
template <glm::length_t L, class T, glm::qualifier Q>
struct JsonTraits<glm::vec<L, T, Q>> {
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    static_assert(L >= 1 && L <= 4);

    static JsonValue ToJson(const glm::vec<L, T, Q>& value) {
        JsonValue::Object object;
        for (glm::length_t i = 0; i < L; ++i) object.emplace(kNames[i], JsonTraits<T>::ToJson(value[i]));
        return JsonValue(std::move(object));
    }
    static glm::vec<L, T, Q> FromJson(const JsonValue& json) {
        glm::vec<L, T, Q> value(static_cast<T>(0));
        for (glm::length_t i = 0; i < L; ++i) value[i] = JsonTraits<T>::FromJson(json.At(kNames[i]));
        return value;
    }
};

namespace Json {

/// Compact JSON text of `value`.
template <class T>
std::string Serialize(const T& value) {
    return JsonTraits<T>::ToJson(value).Dump();
}

/// A new value read from JSON text; throws JsonError on bad text (empty text included) or a
/// value that does not fit T.
template <class T>
T Deserialize(std::string_view text) {
    return JsonTraits<T>::FromJson(JsonValue::Parse(text));
}

}  // namespace Json
}  // namespace Engine
