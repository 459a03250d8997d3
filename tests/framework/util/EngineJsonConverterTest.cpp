/*
 * Checks the JSON converter through its interface: the exact text it writes, values that survive a
 * round trip, and the error raised for bad input.
 */
#include "framework/util/EngineJsonConverter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Lumeno {
namespace {

class EngineJsonConverterTest : public ::testing::Test {
protected:
    std::unique_ptr<IJsonConverter> converter = std::make_unique<EngineJsonConverter>();
};

TEST_F(EngineJsonConverterTest, SerializesCompactly) {
    EXPECT_EQ(converter->Serialize(42), "42");
    EXPECT_EQ(converter->Serialize(std::string("a \"b\"")), R"("a \"b\"")");
    EXPECT_EQ(converter->Serialize(std::vector<int>{1, 2, 3}), "[1,2,3]");
    // std::map keeps its keys sorted, so a comes out before b whatever the order of insertion.
    EXPECT_EQ(converter->Serialize(std::map<std::string, bool>{{"b", false}, {"a", true}}), R"({"a":true,"b":false})");
    // Whole floats keep their ".0" in the text, unlike the ints above.
    EXPECT_EQ(converter->Serialize(Engine::Vector3{1, 0.5f, -2}), R"({"x":1.0,"y":0.5,"z":-2.0})");
}

TEST_F(EngineJsonConverterTest, RoundTripsValues) {
    const std::vector<std::string> names{"x", "", "\xC3\xA9"};
    EXPECT_EQ(converter->Deserialize<std::vector<std::string>>(converter->Serialize(names)), names);
    EXPECT_EQ(converter->Deserialize<float>(converter->Serialize(0.1f)), 0.1f);
    // Spaces and member order do not matter, and whole numbers are accepted for float members.
    EXPECT_EQ(converter->Deserialize<Engine::Vector2>(R"( { "y" : 4, "x" : 3 } )"), (Engine::Vector2{3, 4}));
}

TEST_F(EngineJsonConverterTest, BadTextOrMismatchedTypeThrows) {
    EXPECT_THROW(converter->Deserialize<int>(""), Engine::JsonError);
    EXPECT_THROW(converter->Deserialize<int>("[1,"), Engine::JsonError);
    EXPECT_THROW(converter->Deserialize<int>(R"("7")"), Engine::JsonError);
    // 300 is a valid JSON number but exceeds the int8_t maximum of 127, so it must throw and not
    // wrap around.
    EXPECT_THROW(converter->Deserialize<std::int8_t>("300"), Engine::JsonError);
}

}  // namespace
}  // namespace Lumeno
