/*
 * Checks the conversion between colours and hex text in both directions, along with two alpha
 * helpers. The table tests run every case through the long-named function and its short
 * counterpart, so the two must agree. Parsing fails in two distinct ways: too few digits give
 * std::out_of_range, and a bad digit gives Engine::FormatError. Writing drops alpha, so only
 * opaque colours survive a round trip unchanged.
 */
#include "framework/util/ColorHelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/core/Errors.h"

namespace Engine {
// Placed in the namespace of Color32 so that gtest finds it by argument-dependent lookup when it
// prints a failed comparison. The unary plus turns each byte into an int, which would otherwise
// print as a character.
std::ostream& operator<<(std::ostream& out, const Color32& c) {
    return out << '(' << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ')';
}
}  // namespace Engine

namespace Lumeno {
namespace {

using Engine::Color;
using Engine::Color32;

struct HexCase {
    std::string text;
    Color32 expected;
};

class ColorHelpersHexToColor : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHelpersHexToColor, ParsesRgbAndOptionalAlpha) {
    EXPECT_EQ(ColorHelpers::HexToColor(GetParam().text), GetParam().expected) << GetParam().text;
    EXPECT_EQ(ColorHelpers::ToColor(GetParam().text), GetParam().expected) << GetParam().text;
}

// The marks "#" and "0x" are dropped wherever they stand, so "12#34#56" and "0x120x34560x" both
// become 123456. What is left is read in pairs, and alpha is 255 unless exactly eight digits
// remain.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorHelpersHexToColor,
    ::testing::Values(HexCase{"FF8000", {255, 128, 0, 255}}, HexCase{"#FF8000", {255, 128, 0, 255}},
                      HexCase{"0xFF8000", {255, 128, 0, 255}}, HexCase{"ff8000", {255, 128, 0, 255}},
                      HexCase{"FF800080", {255, 128, 0, 128}}, HexCase{"#FF800080", {255, 128, 0, 128}},
                      HexCase{"FF8000A", {255, 128, 0, 255}},    // 7 digits: the odd one is ignored
                      HexCase{"FF8000ABC", {255, 128, 0, 255}},  // 9 digits: alpha only for exactly 8
                      HexCase{"12#34#56", {0x12, 0x34, 0x56, 255}}, HexCase{"0x120x34560x", {0x12, 0x34, 0x56, 255}},
                      HexCase{"aBcDeF", {0xAB, 0xCD, 0xEF, 255}}, HexCase{"000000", {0, 0, 0, 255}}));

TEST(ColorHelpersTest, HexWithFewerThanSixDigitsIsOutOfRange) {
    // Length counts after the marks are dropped: "#FF800" has six characters but five digits, and
    // "0x0x0x" has none.
    for (const char* text : {"", "FF80", "#FF800", "0x0x0x", "##"})
        EXPECT_THROW(ColorHelpers::HexToColor(text), std::out_of_range) << '"' << text << '"';
}

TEST(ColorHelpersTest, NonHexDigitInAParsedPairIsAFormatError) {
    // "0X" is not a prefix (case-sensitive) and "-1" is not a byte.
    for (const char* text : {"GG8000", "FF80 0", "0XFF8000", "FF8000ZZ", "-10000", "FF\n000"})
        EXPECT_THROW(ColorHelpers::HexToColor(text), Engine::FormatError) << '"' << text << '"';
}

struct FloatHexCase {
    Color color;
    std::string expected;
};

class ColorHelpersColorToHex : public ::testing::TestWithParam<FloatHexCase> {};

TEST_P(ColorHelpersColorToHex, ConvertsToBytesThenSixUpperCaseDigits) {
    EXPECT_EQ(ColorHelpers::ColorToHex(GetParam().color), GetParam().expected);
    EXPECT_EQ(ColorHelpers::ToHex(GetParam().color), GetParam().expected);
}

// In the last case NaN becomes 0, while 0.1 and 0.9 give 25.5 and 229.5, which round to 26 (1A)
// and 230 (E6).
INSTANTIATE_TEST_SUITE_P(
    Table, ColorHelpersColorToHex,
    ::testing::Values(FloatHexCase{{1, 0.5f, 0, 1}, "FF8000"},  // 127.5 rounds to 128
                      FloatHexCase{{0, 0, 0, 0}, "000000"}, FloatHexCase{{1, 1, 1, 0.2f}, "FFFFFF"},
                      FloatHexCase{{2, -1, 0.2f, 1}, "FF0033"},  // clamped; 51.0 exactly
                      FloatHexCase{{std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.9f, 1}, "001AE6"}));

TEST(ColorHelpersTest, FloatChannelsRoundHalfToEven) {
    const float twoAndHalf = 2.5f / 255.f;
    const float threeAndHalf = 3.5f / 255.f;
    const float justAbove = 2.5000002f / 255.f;
    // Confirms that the products really are exact ties in float before the rounding is judged.
    // Then 2.5 goes down to 2, 3.5 goes up to 4, and the value just above 2.5 goes up to 3, which
    // gives 020403.
    ASSERT_EQ(twoAndHalf * 255.f, 2.5f);
    ASSERT_EQ(threeAndHalf * 255.f, 3.5f);
    ASSERT_GT(justAbove * 255.f, 2.5f);
    EXPECT_EQ(ColorHelpers::ColorToHex(Color{twoAndHalf, threeAndHalf, justAbove, 1}), "020403");
}

TEST(ColorHelpersTest, ByteColoursIgnoreAlphaAndKeepLeadingZeros) {
    const Color32 color{0x0A, 0xBC, 0x01, 0x00};
    EXPECT_EQ(ColorHelpers::ColorToHex(color), "0ABC01");
    EXPECT_EQ(ColorHelpers::ToHex(color), "0ABC01");
    EXPECT_EQ(ColorHelpers::HexToColor(ColorHelpers::ToHex(Color32{1, 2, 3, 255})), (Color32{1, 2, 3, 255}));
}

TEST(ColorHelpersTest, AlphaHelpers) {
    Color color{0.1f, 0.2f, 0.3f, 1};
    const Color faded = ColorHelpers::GetWithAlpha(color, 0.25f);
    EXPECT_EQ(faded, (Color{0.1f, 0.2f, 0.3f, 0.25f}));
    EXPECT_EQ(color.a, 1.f) << "GetWithAlpha leaves its argument alone";
    // Changes its argument in place and leaves the other channels as they were.
    ColorHelpers::ApplyAlpha(color, 0.f);
    EXPECT_EQ(color, (Color{0.1f, 0.2f, 0.3f, 0}));
}

}  // namespace
}  // namespace Lumeno
