/*
 * Checks JSON parsing, dumping, access and conversion to and from C++ types. Text is parsed into a
 * JsonValue that remembers its kind, and Dump writes it back compactly; Serialize and Deserialize
 * put typed conversion on top of that, for built-in types, containers, glm vectors and user types.
 * Most tests go out and back and compare the result, bit for bit where floats are concerned.
 * Malformed text, wrong kinds and values out of range are expected to end in a JsonError.
 */
#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Engine {
namespace {

// ---- Text ---------------------------------------------------------------------------------------

struct TextCase {
    std::string text;
    std::string dump;
    JsonType type;
};

class JsonText : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonText, ParsesToKindAndDumpsCompactly) {
    const JsonValue value = JsonValue::Parse(GetParam().text);
    const JsonType type = GetParam().type;
    EXPECT_EQ(value.Type(), type);
    // The predicates are compared in both directions, so one that wrongly says yes for another
    // kind fails as well as one that says no for its own.
    EXPECT_EQ(value.IsNull(), type == JsonType::Null);
    EXPECT_EQ(value.IsBool(), type == JsonType::Bool);
    EXPECT_EQ(value.IsInteger(), type == JsonType::Int || type == JsonType::UInt);
    EXPECT_EQ(value.IsNumber(), value.IsInteger() || type == JsonType::Double);
    EXPECT_EQ(value.IsString(), type == JsonType::String);
    EXPECT_EQ(value.IsArray(), type == JsonType::Array);
    EXPECT_EQ(value.IsObject(), type == JsonType::Object);
    EXPECT_EQ(value.Dump(), GetParam().dump);
    // The dump must itself be valid text for an equal value, with the same kind.
    EXPECT_EQ(JsonValue::Parse(value.Dump()), value);
}

// The integer cases sit on the borders between kinds: 9223372036854775807 is still Int, while
// 18446744073709551615 needs UInt. A fraction such as 3.0 stays Double and keeps its ".0". Object
// keys come out sorted, so "b" before "a" in the text is dumped as "a" before "b".
INSTANTIATE_TEST_SUITE_P(
    JsonValues, JsonText,
    ::testing::Values(TextCase{"null", "null", JsonType::Null}, TextCase{"true", "true", JsonType::Bool},
                      TextCase{" false ", "false", JsonType::Bool}, TextCase{"-7", "-7", JsonType::Int},
                      TextCase{"9223372036854775807", "9223372036854775807", JsonType::Int},
                      TextCase{"-9223372036854775808", "-9223372036854775808", JsonType::Int},
                      TextCase{"18446744073709551615", "18446744073709551615", JsonType::UInt},
                      TextCase{"3.0", "3.0", JsonType::Double}, TextCase{"-0.0", "-0.0", JsonType::Double},
                      TextCase{"2.5e-3", "0.0025", JsonType::Double},
                      TextCase{R"("a\"b\\c\n\u0001")", R"("a\"b\\c\n\u0001")", JsonType::String},
                      TextCase{R"("\u00e9")", "\"\xC3\xA9\"", JsonType::String}, TextCase{"[ ]", "[]", JsonType::Array},
                      TextCase{"\n[ 1 , \"x\" , null , [ ] ]\t", R"([1,"x",null,[]])", JsonType::Array},
                      TextCase{R"({ "b" : 1 , "a" : { "c" : [ true ] } })", R"({"a":{"c":[true]},"b":1})",
                               JsonType::Object}));

class JsonBadText : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonBadText, ThrowsJsonErrorWithReason) {
    try {
        JsonValue::Parse(GetParam());
        // Reached when the bad text was accepted; the macro records the failure and returns from
        // the test.
        FAIL() << "parsed: " << GetParam();
    } catch (const JsonError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. The size check after it demands that some reason follows the prefix.
        EXPECT_EQ(message.rfind("invalid JSON text: ", 0), 0u) << message;
        EXPECT_GT(message.size(), std::string("invalid JSON text: ").size()) << message;
    }
}

// The last text is given its length of 5 because it holds a NUL, at which a plain C string would
// end. 1e400 is well formed but too large for a double.
INSTANTIATE_TEST_SUITE_P(JsonBadTexts, JsonBadText,
                         ::testing::Values("", "   ", "{", "[1,]", "{'a':1}", "tru", "1 2", "[1] x", "01", "NaN",
                                           "1e400", "// comment\n1", std::string("\"\xFF\""),
                                           std::string("\"a\0b\"", 5)));

TEST(JsonNesting, AcceptsUpToTheLimitAndRefusesDeeperText) {
    // A depth of 2 gives "[[]]". The very deep texts below must end in an exception and not in an
    // exhausted stack, even when the brackets are never closed.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(JsonValue::Parse(nested(JsonValue::kMaxDepth)));
    EXPECT_THROW(JsonValue::Parse(nested(JsonValue::kMaxDepth + 1)), JsonError);
    EXPECT_THROW(JsonValue::Parse(nested(200000)), JsonError);
    EXPECT_THROW(JsonValue::Parse(std::string(200000, '[')), JsonError);
}

TEST(JsonDump, RefusesStringsThatAreNotUtf8) {
    // The first byte opens a two-byte UTF-8 sequence, and the bracket after it is no continuation
    // byte.
    EXPECT_THROW(JsonValue(std::string("\xC3(")).Dump(), JsonError);
    EXPECT_THROW(Json::Serialize(std::vector<std::string>{"ok", "\xFF"}), JsonError);
}

TEST(JsonDump, RefusesNumbersJsonCannotHold) {
    // NaN is already refused when the value is built, before anything is dumped.
    EXPECT_THROW(JsonValue(std::numeric_limits<double>::quiet_NaN()), JsonError);
    EXPECT_THROW(Json::Serialize(std::numeric_limits<float>::infinity()), JsonError);
    EXPECT_THROW(Json::Serialize(std::vector<double>{1.0, -std::numeric_limits<double>::infinity()}), JsonError);
}

// ---- Accessors ----------------------------------------------------------------------------------

TEST(JsonValueAccess, IntegersAndDoublesStayDistinct) {
    // The kind takes part in the comparison, so 3 and 3.0 differ although they are the same
    // number.
    EXPECT_NE(JsonValue::Parse("3"), JsonValue::Parse("3.0"));
    EXPECT_EQ(JsonValue(3), JsonValue::Parse("3"));
    EXPECT_EQ(JsonValue(std::uint64_t{3}), JsonValue(3));  // small unsigned values are plain integers
    EXPECT_TRUE(JsonValue::Parse("3").IsInteger());
    EXPECT_FALSE(JsonValue::Parse("3.0").IsInteger());
    EXPECT_TRUE(JsonValue::Parse("3.0").IsNumber());
}

TEST(JsonValueAccess, NumberConversionsCheckRange) {
    // A double converts when it is whole and in range: 2.0 gives 2, while 2.5 has a fraction and
    // 9.3e18 lies above the largest signed value of about 9.22e18. Negative numbers do not convert
    // to unsigned.
    EXPECT_EQ(JsonValue::Parse("2.0").AsInt64(), 2);
    EXPECT_EQ(JsonValue::Parse("-9223372036854775808").AsInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(JsonValue::Parse("18446744073709551615").AsUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_DOUBLE_EQ(JsonValue::Parse("-4").AsDouble(), -4.0);
    EXPECT_THROW(JsonValue::Parse("2.5").AsInt64(), JsonError);
    EXPECT_THROW(JsonValue::Parse("18446744073709551615").AsInt64(), JsonError);
    EXPECT_THROW(JsonValue::Parse("9.3e18").AsInt64(), JsonError);
    EXPECT_THROW(JsonValue::Parse("-1").AsUInt64(), JsonError);
    EXPECT_THROW(JsonValue::Parse("-1.0").AsUInt64(), JsonError);
}

TEST(JsonValueAccess, WrongKindThrowsNamingBothKinds) {
    const JsonValue text("x");
    EXPECT_THROW(text.AsBool(), JsonError);
    EXPECT_THROW(text.AsDouble(), JsonError);
    EXPECT_THROW(text.AsArray(), JsonError);
    EXPECT_THROW(JsonValue(true).AsString(), JsonError);
    EXPECT_THROW(JsonValue().AsObject(), JsonError);
    try {
        text.AsInt64();
        FAIL();
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "expected a JSON integer, got string");
    }
}

TEST(JsonValueAccess, MembersByKey) {
    const JsonValue object = JsonValue::Parse(R"({"a":1,"b":"two"})");
    ASSERT_NE(object.Find("b"), nullptr);
    EXPECT_EQ(object.Find("b")->AsString(), "two");
    EXPECT_EQ(object.At("a").AsInt64(), 1);
    EXPECT_EQ(object.Find("c"), nullptr);
    // Find answers null for a missing key and for a value that is not an object; At throws in both
    // cases.
    EXPECT_EQ(JsonValue::Parse("[1]").Find("a"), nullptr);
    EXPECT_THROW(object.At("c"), JsonError);
    EXPECT_THROW(JsonValue::Parse("[1]").At("a"), JsonError);
}

// ---- Traits -------------------------------------------------------------------------------------

template <class T>
class JsonIntegers : public ::testing::Test {};
using IntegerTypes = ::testing::Types<char, signed char, unsigned char, short, unsigned short, int, unsigned, long,
                                      unsigned long, long long, unsigned long long>;
TYPED_TEST_SUITE(JsonIntegers, IntegerTypes);

TYPED_TEST(JsonIntegers, LimitsRoundTripAndOverflowThrows) {
    using Limits = std::numeric_limits<TypeParam>;
    // For unsigned types the minimum is 0 as well, so zero is simply tried twice.
    for (const TypeParam value : {Limits::min(), TypeParam{0}, TypeParam{42}, Limits::max()}) {
        const std::string text = Json::Serialize(value);
        // to_string promotes the character types to int, so a char of 42 must be written as the
        // number 42 and not as a character.
        EXPECT_EQ(text, std::to_string(value));
        EXPECT_EQ(Json::Deserialize<TypeParam>(text), value);
    }
    if constexpr (sizeof(TypeParam) < 8) {
        // The limits are widened to 64 bits before stepping past them, so the sum cannot overflow.
        // For signed char this tries 128 and -129, for unsigned int 4294967296 and -1. The 64-bit
        // types have no wider type here and use literal texts in the branches below.
        EXPECT_THROW(Json::Deserialize<TypeParam>(std::to_string(std::int64_t{Limits::max()} + 1)), JsonError);
        EXPECT_THROW(Json::Deserialize<TypeParam>(std::to_string(std::int64_t{Limits::min()} - 1)), JsonError);
    } else if constexpr (std::is_signed_v<TypeParam>) {
        EXPECT_THROW(Json::Deserialize<TypeParam>("9223372036854775808"), JsonError);
    } else {
        EXPECT_THROW(Json::Deserialize<TypeParam>("-1"), JsonError);
    }
}

TEST(JsonFloats, RoundTripBitExactly) {
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            16777216.0f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            3.14159274f};
    for (const float value : floats) {
        const float back = Json::Deserialize<float>(Json::Serialize(value));
        // Bits are compared because -0.0 equals 0.0 under ==, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << Json::Serialize(value);
    }
    const double doubles[] = {0.1,
                              -0.0,
                              1.0 / 3.0,
                              9007199254740993.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              2.2250738585072014e-308};
    for (const double value : doubles) {
        const double back = Json::Deserialize<double>(Json::Serialize(value));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << Json::Serialize(value);
    }
}

TEST(JsonFloats, ReadIntegersAndRefuseOutOfRange) {
    EXPECT_EQ(Json::Deserialize<float>("1"), 1.0f);
    EXPECT_EQ(Json::Deserialize<double>("-12"), -12.0);
    // Whole floats keep a fraction in the text, so they read back as Double and not as an integer
    // kind.
    EXPECT_EQ(Json::Serialize(2.0f), "2.0");
    // 1e39 fits a double but is beyond the largest float, about 3.4e38, so narrowing has to be
    // checked.
    EXPECT_THROW(Json::Deserialize<float>("1e39"), JsonError);
    EXPECT_THROW(Json::Deserialize<float>("\"1\""), JsonError);
}

TEST(JsonStrings, RoundTripAnyUtf8IncludingNul) {
    // The string with a NUL gets an explicit length, or it would end after "a". The last value
    // holds a three-byte and a four-byte UTF-8 sequence.
    const std::string values[] = {"",
                                  "plain",
                                  "quote \" backslash \\ slash /",
                                  "tab\tnewline\n",
                                  std::string("a\0b", 3),
                                  "\xE2\x82\xAC \xF0\x9F\x8F\x81"};
    for (const auto& value : values) EXPECT_EQ(Json::Deserialize<std::string>(Json::Serialize(value)), value);
    EXPECT_EQ(Json::Serialize(std::string("a\0b", 3)), R"("a\u0000b")");
}

TEST(JsonBool, RoundTripsAndRefusesNumbers) {
    EXPECT_EQ(Json::Serialize(true), "true");
    EXPECT_FALSE(Json::Deserialize<bool>("false"));
    EXPECT_THROW(Json::Deserialize<bool>("1"), JsonError);
}

TEST(JsonContainers, VectorsAndMaps) {
    EXPECT_EQ(Json::Serialize(std::vector<int>{1, -2, 3}), "[1,-2,3]");
    EXPECT_EQ(Json::Serialize(std::vector<int>{}), "[]");
    EXPECT_EQ(Json::Serialize(std::map<std::string, int>{{"b", 1}, {"a", 2}}), R"({"a":2,"b":1})");

    const std::vector<bool> flags{true, false, true};
    // vector<bool> hands out proxy objects instead of references to bool, so it is tried apart
    // from the other vectors.
    EXPECT_EQ(Json::Deserialize<std::vector<bool>>(Json::Serialize(flags)), flags);
    const std::vector<std::vector<float>> grid{{0.5f, -1.25f}, {}, {3.0f}};
    EXPECT_EQ(Json::Deserialize<std::vector<std::vector<float>>>(Json::Serialize(grid)), grid);
    const std::map<std::string, std::vector<std::string>> names{{"runners", {"Ann", "Bo"}}, {"empty", {}}};
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((Json::Deserialize<std::map<std::string, std::vector<std::string>>>(Json::Serialize(names))), names);

    EXPECT_THROW(Json::Deserialize<std::vector<int>>("{}"), JsonError);
    EXPECT_THROW(Json::Deserialize<std::vector<int>>("[1,\"2\"]"), JsonError);
    EXPECT_THROW((Json::Deserialize<std::map<std::string, int>>("[]")), JsonError);
}

TEST(JsonGlm, VectorsAreComponentObjects) {
    EXPECT_EQ(Json::Serialize(glm::vec2(1.5f, -2.0f)), R"({"x":1.5,"y":-2.0})");
    // Components are found by key, so their order in the text does not matter, and whole numbers
    // are accepted for floats. A missing component or an array in place of the object is refused
    // below.
    EXPECT_EQ(Json::Deserialize<glm::vec3>(R"({"z":3,"y":2,"x":1})"), glm::vec3(1, 2, 3));
    const glm::vec4 v(0.1f, -0.0f, 7.0f, 1e-20f);
    const glm::vec4 back = Json::Deserialize<glm::vec4>(Json::Serialize(v));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(back[i]), std::bit_cast<std::uint32_t>(v[i]));
    EXPECT_THROW(Json::Deserialize<glm::vec3>(R"({"x":1,"y":2})"), JsonError);
    EXPECT_THROW(Json::Deserialize<glm::vec2>("[1,2]"), JsonError);
}

// A user type takes part by offering a ToJson member and a static FromJson; the vector test below
// relies on the same pair for its elements.
struct Score {
    std::string name;
    int points = 0;
    glm::vec3 where{0.0f};

    JsonValue ToJson() const {
        return JsonValue::Object{{"name", name}, {"points", points}, {"where", JsonTraits<glm::vec3>::ToJson(where)}};
    }
    static Score FromJson(const JsonValue& json) {
        // At throws for a missing member, so a text with nothing but a name is refused instead of
        // leaving the other fields at their defaults.
        return {JsonTraits<std::string>::FromJson(json.At("name")), JsonTraits<int>::FromJson(json.At("points")),
                JsonTraits<glm::vec3>::FromJson(json.At("where"))};
    }
    bool operator==(const Score&) const = default;
};

TEST(JsonUserTypes, UseTheirOwnMembersAlsoInsideContainers) {
    const Score score{"Ann", 12, {1.0f, 0.0f, 149.5f}};
    // The int is written as 12, while whole floats in the vector are written as 1.0 and 0.0.
    EXPECT_EQ(Json::Serialize(score), R"({"name":"Ann","points":12,"where":{"x":1.0,"y":0.0,"z":149.5}})");
    const std::vector<Score> table{score, {"Bo", -3, {}}};
    EXPECT_EQ(Json::Deserialize<std::vector<Score>>(Json::Serialize(table)), table);
    EXPECT_THROW(Json::Deserialize<Score>(R"({"name":"Ann"})"), JsonError);
}

TEST(JsonDeserialize, EmptyOrMismatchedTextThrows) {
    EXPECT_THROW(Json::Deserialize<int>(""), JsonError);
    EXPECT_THROW(Json::Deserialize<std::string>(""), JsonError);
    EXPECT_THROW(Json::Deserialize<int>("\"3\""), JsonError);
    EXPECT_THROW(Json::Deserialize<std::string>("3"), JsonError);
    // null is refused and does not stand for zero.
    EXPECT_THROW(Json::Deserialize<int>("null"), JsonError);
}

}  // namespace
}  // namespace Engine
