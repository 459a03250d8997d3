/*
 * Converts between JSON text and JsonValue trees, with nlohmann::json as parser and writer. Parse
 * lets the library build its own tree and then copies that tree into JsonValue under a depth
 * limit; Dump copies the other way and lets the library print the result. Library exceptions are
 * caught in those two functions and rethrown as JsonError, so callers need to handle one error
 * type. Between the two, the accessors check the stored kind before handing out a value, and the
 * integer ones also convert between number kinds when nothing is lost.
 */
#include "platform/core/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Engine {
namespace {

using Library = nlohmann::json;

// Marked noreturn because the accessors below end in a call to it where a return would otherwise
// be required.
[[noreturn]] void ThrowKind(std::string_view expected, JsonType actual) {
    throw JsonError("expected a JSON " + std::string(expected) + ", got " + std::string(JsonValue::TypeName(actual)));
}

// The library prefixes its messages with an internal error id; keep only the readable part.
std::string Readable(const Library::exception& error) {
    std::string_view text = error.what();
    // A text such as "[some.id.101] parse error" becomes "parse error"; the + 2 skips the bracket
    // and the space. Text without that prefix is passed on whole.
    if (const auto end = text.find("] "); !text.empty() && text.front() == '[' && end != std::string_view::npos)
        text.remove_prefix(end + 2);
    return std::string(text);
}

// Copies the tree recursively. Each case calls the accessor for the value's own kind, which then
// returns without converting, so AsInt64 and AsUInt64 can call Dump for their error messages
// without ending up back in themselves.
Library ToLibrary(const JsonValue& value) {
    switch (value.Type()) {
        case JsonType::Null: return nullptr;
        case JsonType::Bool: return value.AsBool();
        case JsonType::Int: return value.AsInt64();
        case JsonType::UInt: return value.AsUInt64();
        case JsonType::Double: return value.AsDouble();
        case JsonType::String: return value.AsString();
        case JsonType::Array: {
            // Starting from an explicit array matters when there are no items: a default library
            // value would be written as null instead of []. The object case below does the same
            // for {}.
            Library array = Library::array();
            for (const auto& item : value.AsArray()) array.push_back(ToLibrary(item));
            return array;
        }
        case JsonType::Object: {
            Library object = Library::object();
            for (const auto& [key, item] : value.AsObject()) object[key] = ToLibrary(item);
            return object;
        }
    }
    return nullptr;
}

// Called before a container's items are visited, which bounds the recursion in FromLibrary. The
// outermost container has depth 0, so with a limit of 512 the innermost one allowed has depth 511.
void CheckDepth(int depth) {
    if (depth >= JsonValue::kMaxDepth)
        throw JsonError("invalid JSON text: arrays and objects nested deeper than " +
                        std::to_string(JsonValue::kMaxDepth) + " levels");
}

// `depth` counts the arrays and objects around `value`.
JsonValue FromLibrary(const Library& value, int depth) {
    switch (value.type()) {
        case Library::value_t::null:
        case Library::value_t::discarded: return {};
        case Library::value_t::boolean: return value.get<bool>();
        case Library::value_t::number_integer: return value.get<std::int64_t>();
        // The JsonValue constructor picks the kind again: 3 arrives here unsigned but is stored as
        // Int, and UInt remains only for values from 9223372036854775808 up.
        case Library::value_t::number_unsigned: return value.get<std::uint64_t>();
        case Library::value_t::number_float: return value.get<double>();
        case Library::value_t::string: return value.get_ref<const std::string&>();
        case Library::value_t::binary: throw JsonError("invalid JSON text: binary data");
        case Library::value_t::array: {
            CheckDepth(depth);
            JsonValue::Array array;
            array.reserve(value.size());
            for (const auto& item : value) array.push_back(FromLibrary(item, depth + 1));
            return array;
        }
        case Library::value_t::object: {
            CheckDepth(depth);
            JsonValue::Object object;
            for (const auto& [key, item] : value.items()) object.emplace(key, FromLibrary(item, depth + 1));
            return object;
        }
    }
    return {};
}

}  // namespace

// Refusing NaN and infinity here means no Double in a tree can hold them, so the writer need not
// deal with them.
JsonValue::JsonValue(double value) : _value(value) {
    if (!std::isfinite(value)) throw JsonError("JSON has no representation for the number " + std::to_string(value));
}

bool JsonValue::AsBool() const {
    if (const auto* value = std::get_if<bool>(&_value)) return *value;
    ThrowKind("boolean", Type());
}

// Leaving the switch by break means the number is an integer but out of range; a wrong kind or a
// fraction throws inside it. So 3.0 gives 3, while 2.5 is reported as not an integer.
std::int64_t JsonValue::AsInt64() const {
    switch (Type()) {
        case JsonType::Int: return std::get<std::int64_t>(_value);
        // A UInt is above the int64 maximum by construction, so it cannot fit.
        case JsonType::UInt: break;
        case JsonType::Double: {
            // -2^63 is exact in double; 2^63 is the first value past the top.
            const double value = std::get<double>(_value);
            if (std::trunc(value) != value) throw JsonError("JSON number " + Dump() + " is not an integer");
            // The range is tested before the cast because casting an out-of-range double to an
            // integer is undefined behaviour.
            if (value >= -9223372036854775808.0 && value < 9223372036854775808.0)
                return static_cast<std::int64_t>(value);
            break;
        }
        default: ThrowKind("integer", Type());
    }
    throw JsonError("JSON number " + Dump() + " does not fit in a 64-bit signed integer");
}

std::uint64_t JsonValue::AsUInt64() const {
    switch (Type()) {
        case JsonType::Int:
            if (const auto value = std::get<std::int64_t>(_value); value >= 0) return static_cast<std::uint64_t>(value);
            break;
        case JsonType::UInt: return std::get<std::uint64_t>(_value);
        case JsonType::Double: {
            const double value = std::get<double>(_value);
            if (std::trunc(value) != value) throw JsonError("JSON number " + Dump() + " is not an integer");
            // The upper bound is 2^64 and is excluded, since the largest uint64 has no exact
            // double and would round up to it. Negative zero passes the lower test and gives 0.
            if (value >= 0.0 && value < 18446744073709551616.0) return static_cast<std::uint64_t>(value);
            break;
        }
        default: ThrowKind("integer", Type());
    }
    throw JsonError("JSON number " + Dump() + " does not fit in a 64-bit unsigned integer");
}

double JsonValue::AsDouble() const {
    switch (Type()) {
        case JsonType::Int: return static_cast<double>(std::get<std::int64_t>(_value));
        case JsonType::UInt: return static_cast<double>(std::get<std::uint64_t>(_value));
        case JsonType::Double: return std::get<double>(_value);
        default: ThrowKind("number", Type());
    }
}

const std::string& JsonValue::AsString() const {
    if (const auto* value = std::get_if<std::string>(&_value)) return *value;
    ThrowKind("string", Type());
}

const JsonValue::Array& JsonValue::AsArray() const {
    if (const auto* value = std::get_if<Array>(&_value)) return *value;
    ThrowKind("array", Type());
}

const JsonValue::Object& JsonValue::AsObject() const {
    if (const auto* value = std::get_if<Object>(&_value)) return *value;
    ThrowKind("object", Type());
}

// The map's transparent comparison lets a string_view be looked up without building a std::string.
// The returned pointer refers into this value, so it must not outlive it.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const auto* object = std::get_if<Object>(&_value);
    if (!object) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

const JsonValue& JsonValue::At(std::string_view key) const {
    const Object& object = AsObject();
    const auto it = object.find(key);
    if (it == object.end()) throw JsonError("JSON object has no member \"" + std::string(key) + "\"");
    return it->second;
}

// Builds a complete library copy of the tree first, so the cost grows with the whole value. The
// library throws on invalid UTF-8 while printing, which is why dump() sits inside the try.
std::string JsonValue::Dump() const {
    try {
        return ToLibrary(*this).dump();
    } catch (const Library::exception& error) {
        throw JsonError("cannot write JSON text: " + Readable(error));
    }
}

JsonValue JsonValue::Parse(std::string_view text) {
    Library parsed;
    try {
        parsed = Library::parse(text.begin(), text.end());
    } catch (const Library::exception& error) {
        throw JsonError("invalid JSON text: " + Readable(error));
    }
    // Outside the try because FromLibrary reports excess depth as a JsonError already.
    return FromLibrary(parsed, 0);
}

std::string_view JsonValue::TypeName(JsonType type) {
    switch (type) {
        case JsonType::Null: return "null";
        case JsonType::Bool: return "boolean";
        case JsonType::Int:
        // Both integer kinds share one name, so messages don't expose which of them stores the
        // number.
        case JsonType::UInt: return "integer";
        case JsonType::Double: return "floating-point number";
        case JsonType::String: return "string";
        case JsonType::Array: return "array";
        case JsonType::Object: return "object";
    }
    return "value";
}

}  // namespace Engine
