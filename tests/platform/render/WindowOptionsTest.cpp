/*
 * Checks that text such as 540x960 is read into a width and height, with x in either case, and
 * that other text gives no size.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/host/WindowOptions.h"

using namespace Engine;

namespace {
TEST(WindowOptionsTest, ParsesWidthByHeight) {
    struct Case {
        const char* text;
        std::optional<Vector2Int> expected;
    };
    // Digits alone are not enough: 99999x960 is refused for its magnitude, and 54a0x960 must not
    // pass as 54.
    const Case cases[] = {
        {"540x960", Vector2Int{540, 960}},
        {"1080X1920", Vector2Int{1080, 1920}},
        {"1x1", Vector2Int{1, 1}},
        {"540", std::nullopt},
        {"x960", std::nullopt},
        {"540x", std::nullopt},
        {"0x960", std::nullopt},
        {"-5x960", std::nullopt},
        {"540x960x2", std::nullopt},
        {"54a0x960", std::nullopt},
        {"99999x960", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowOptions::ParseSize(c.text), c.expected) << c.text;
}
}  // namespace
