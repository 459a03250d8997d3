#pragma once
// Small conversions: bools and ints, bit flags, enumeration members (see EnumInfo.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/util/EnumInfo.h"
#include "platform/core/Errors.h"

namespace Lumeno {

class UnsortedExtensions {
public:
    static int ToInt(bool val) { return val ? 1 : 0; }
    /// True for any non-zero value.
    static bool ToBool(int val) { return val != 0; }

    /// True when every bit of `valToCheck` is set in `val` (so always for 0).
    static bool HasFlag(std::uint8_t val, std::uint8_t valToCheck) { return AllBitsSet(val, valToCheck); }
    static bool HasFlag(std::int16_t val, std::int16_t valToCheck) { return AllBitsSet(val, valToCheck); }
    static bool HasFlag(std::int32_t val, std::int32_t valToCheck) { return AllBitsSet(val, valToCheck); }
    static bool HasFlag(std::int64_t val, std::int64_t valToCheck) { return AllBitsSet(val, valToCheck); }

    /// Number of named members; members sharing a value count separately.
    template <ReflectedEnum E>
    static int GetEnumElementsCount() {
        return static_cast<int>(EnumInfo<E>::members.size());
    }
    template <ReflectedEnum E>
    static int GetEnumElementsCount(E) {
        return GetEnumElementsCount<E>();
    }

    /// The member whose name is exactly `value` (case-sensitive); ArgumentError for any other text.
    template <ReflectedEnum E>
    static E StringToEnum(std::string_view value) {
        for (const auto& [member, name] : EnumInfo<E>::members)
            if (name == value) return member;
        throw Engine::ArgumentError("Requested value '" + std::string(value) + "' was not found.");
    }

private:
    template <class I>
    static bool AllBitsSet(I val, I valToCheck) {
        return (val & valToCheck) == valToCheck;
    }
};

}  // namespace Lumeno
