#pragma once
// Member names of enumerations, which C++ cannot list by itself. Each enumeration that needs them
// specialises EnumInfo next to its definition:
//
//   template <> struct Lumeno::EnumInfo<PageType> {
//       static constexpr std::array<std::pair<PageType, std::string_view>, 4> members{{...}};
//   };
//
// `members` lists every member in declaration order; members that share a value are listed each.
#include <array>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Lumeno {

template <class E>
struct EnumInfo;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    { EnumInfo<E>::members.size() } -> std::convertible_to<std::size_t>;
};

/// The first member name with this value, or the decimal value when no member has it.
template <ReflectedEnum E>
std::string EnumToString(E value) {
    for (const auto& [member, name] : EnumInfo<E>::members)
        if (member == value) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace Lumeno
