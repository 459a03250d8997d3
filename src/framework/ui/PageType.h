/*
 * Lists the pages and pairs each value with its name in a table readable at compile time.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "framework/util/EnumInfo.h"

enum PageType : int { StartPage = 0, GameplayPage = 1, LosePage = 2, WinPage = 3, SettingsPage = 4, PausePage = 5 };

template <>
struct Lumeno::EnumInfo<PageType> {
    /* A page added to the enum needs its own pair here and a larger array size. */
    static constexpr std::array<std::pair<PageType, std::string_view>, 6> members{{
        {StartPage, "StartPage"},
        {GameplayPage, "GameplayPage"},
        {LosePage, "LosePage"},
        {WinPage, "WinPage"},
        {SettingsPage, "SettingsPage"},
        {PausePage, "PausePage"},
    }};
};
