/*
 * Checks small conversion helpers: bool to int and back, flag tests at several integer widths, and
 * counting, parsing and printing enum members. The enum helpers are tried on PageType and on
 * Shade, whose names are supplied here through EnumInfo. Shade has two names for one value, which
 * separates working by name from working by value.
 */
#include "framework/util/UnsortedExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/ui/PageType.h"

namespace Lumeno {
namespace {
enum class Shade : std::uint8_t { Light = 1, Dark = 2, Default = 1 };
}  // namespace

// An explicit specialisation must stand in a namespace that encloses the primary template, so the
// unnamed namespace is closed before it and reopened after it.
template <>
struct EnumInfo<Shade> {
    // Order matters: Light and Default both have the value 1, and turning that value into text
    // gives the name listed first.
    static constexpr std::array<std::pair<Shade, std::string_view>, 3> members{
        {{Shade::Light, "Light"}, {Shade::Dark, "Dark"}, {Shade::Default, "Default"}}};
};

namespace {

TEST(UnsortedExtensionsTest, BoolsAndInts) {
    EXPECT_EQ(UnsortedExtensions::ToInt(true), 1);
    EXPECT_EQ(UnsortedExtensions::ToInt(false), 0);
    for (int v : {1, -1, 2, std::numeric_limits<int>::min()}) EXPECT_TRUE(UnsortedExtensions::ToBool(v)) << v;
    EXPECT_FALSE(UnsortedExtensions::ToBool(0));
}

template <class I>
struct FlagCase {
    I val;
    I check;
    bool expected;
};

template <class I>
void ExpectFlags(std::initializer_list<FlagCase<I>> cases) {
    // The unary plus promotes 8-bit values to int, so a failure message prints a number and not a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(UnsortedExtensions::HasFlag(c.val, c.check), c.expected)
            << sizeof(I) * 8 << "-bit " << +c.val << " has " << +c.check;
}

TEST(UnsortedExtensionsTest, HasFlagNeedsEveryCheckedBit) {
    // A partial overlap is not enough: 0b1010 & 0b0110 is 0b0010, which differs from the checked
    // 0b0110. Checking for 0 holds even on 0, since no bit is missing.
    ExpectFlags<std::uint8_t>({{0b1010, 0b0010, true},
                               {0b1010, 0b1010, true},
                               {0b1010, 0b0110, false},
                               {0, 0, true},
                               {0xFF, 0x80, true},
                               {0x7F, 0x80, false}});
    ExpectFlags<std::int16_t>({{0x0F0F, 0x0101, true}, {0x0F0F, 0x1000, false}, {-1, 0x4000, true}, {5, 0, true}});
    ExpectFlags<std::int32_t>({{6, 2, true},
                               {6, 3, false},
                               {-1, std::numeric_limits<std::int32_t>::min(), true},
                               {0, 1, false},
                               {0, 0, true}});
    // Bit 40 lies outside 32 bits. If the arguments were narrowed to 32 bits, the second case
    // would check for 0 and wrongly give true.
    ExpectFlags<std::int64_t>({{std::int64_t{1} << 40 | 1, std::int64_t{1} << 40, true},
                               {1, std::int64_t{1} << 40, false},
                               {-1, std::numeric_limits<std::int64_t>::min(), true}});
}

TEST(UnsortedExtensionsTest, EnumElementsCountCountsNamesNotValues) {
    EXPECT_EQ(UnsortedExtensions::GetEnumElementsCount<PageType>(), 6);
    // This overload takes a member just to deduce the enum type; which member is passed doesn't
    // change the count.
    EXPECT_EQ(UnsortedExtensions::GetEnumElementsCount(LosePage), 6);
    EXPECT_EQ(UnsortedExtensions::GetEnumElementsCount<Shade>(), 3);
    EXPECT_EQ(UnsortedExtensions::GetEnumElementsCount(Shade::Dark), 3);
}

TEST(UnsortedExtensionsTest, StringToEnumMatchesExactMemberNames) {
    EXPECT_EQ(UnsortedExtensions::StringToEnum<PageType>("StartPage"), StartPage);
    EXPECT_EQ(UnsortedExtensions::StringToEnum<PageType>("WinPage"), WinPage);
    EXPECT_EQ(UnsortedExtensions::StringToEnum<Shade>("Default"), Shade::Light);
    // Matching is case-sensitive, untrimmed and on the whole name, and digits are not read as a
    // value. A mismatch throws instead of giving a default.
    for (const char* text : {"", "winpage", "WinPage ", "3", "Win"})
        EXPECT_THROW(UnsortedExtensions::StringToEnum<PageType>(text), Engine::ArgumentError) << '"' << text << '"';
}

TEST(UnsortedExtensionsTest, EnumToStringGivesTheFirstNameOrTheNumber) {
    EXPECT_EQ(EnumToString(GameplayPage), "GameplayPage");
    EXPECT_EQ(EnumToString(Shade::Default), "Light");
    // No PageType member has the value 9, so the number itself is printed.
    EXPECT_EQ(EnumToString(static_cast<PageType>(9)), "9");
}

}  // namespace
}  // namespace Lumeno
