#pragma once
// Names of the saved values. A member's name is its key string in the preference store and also
// says which store keeps it and what it holds: <property>_<store tag>_<type>, see
// DataManager::ParseKeyString. Renaming a member orphans the value saved under the old name.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/util/EnumInfo.h"

enum class PrefsKey : std::int32_t {
    Level_d_int = 0,
    VolumeSound_d_float = 1,
    VolumeMusic_d_float = 2,
    Coins_d_int = 3,
    Haptics_d_int = 4,
};

template <>
struct Lumeno::EnumInfo<PrefsKey> {
    static constexpr std::array<std::pair<PrefsKey, std::string_view>, 5> members{{
        {PrefsKey::Level_d_int, "Level_d_int"},
        {PrefsKey::VolumeSound_d_float, "VolumeSound_d_float"},
        {PrefsKey::VolumeMusic_d_float, "VolumeMusic_d_float"},
        {PrefsKey::Coins_d_int, "Coins_d_int"},
        {PrefsKey::Haptics_d_int, "Haptics_d_int"},
    }};
};
