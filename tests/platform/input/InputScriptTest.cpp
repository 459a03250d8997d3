#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class InputScriptTest : public Testing::TestWorld {};

}  // namespace

TEST_F(InputScriptTest, TimelineDrivesThePointerAndKeysFrameByFrame) {
    ASSERT_EQ(InputScript::Load(R"({"events":[
        {"frame":2,"pointer":"down","x":540,"y":960},
        {"frame":3,"pointer":"move","dx":10,"dy":0},
        {"frame":3,"pointer":"move","dx":5,"dy":-2},
        {"frame":5,"pointer":"up"},
        {"frame":6,"key":"W"}]})"),
              "");
    Step();  // frame 1: nothing yet
    EXPECT_FALSE(Input::PointerHeld());
    Step();  // frame 2
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), Vector2(540, 960));
    Step();  // frame 3: both moves, in file order
    EXPECT_EQ(Input::PointerPosition(), Vector2(555, 958));
    Step();  // frame 4: held where it was moved
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(555, 958));
    Step();  // frame 5
    EXPECT_TRUE(Input::PointerReleased());
    Step();  // frame 6: the key is tapped
    EXPECT_TRUE(Input::KeyWentDown("W"));
    Step();
    EXPECT_TRUE(Input::KeyReleased("W"));
    EXPECT_FALSE(Input::KeyHeld("W"));
}

TEST_F(InputScriptTest, AKeyWithAStateOnlyGoesDownOrUpAndStaysHeldBetween) {
    ASSERT_EQ(InputScript::Load(R"({"events":[
        {"frame":2,"key":"Right","state":"down"},
        {"frame":5,"key":"Right","state":"up"}]})"),
              "");
    Step();
    EXPECT_FALSE(Input::KeyHeld("Right"));
    Step();  // frame 2
    EXPECT_TRUE(Input::KeyWentDown("Right"));
    Step(2);  // frames 3 and 4: still held, no tap's release
    EXPECT_TRUE(Input::KeyHeld("Right"));
    EXPECT_FALSE(Input::KeyReleased("Right"));
    Step();  // frame 5
    EXPECT_TRUE(Input::KeyReleased("Right"));
    EXPECT_FALSE(Input::KeyHeld("Right"));
}

TEST_F(InputScriptTest, DownAndUpOnOneFrameAreBothSeenThere) {
    ASSERT_EQ(InputScript::Load(R"({"events":[{"frame":1,"pointer":"down","x":1,"y":2},{"frame":1,"pointer":"up"}]})"), "");
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerReleased());
}

TEST_F(InputScriptTest, BadTextOrEventIsOneLineNamingTheEventAndKeepsTheTimeline) {
    ASSERT_EQ(InputScript::Load(R"({"events":[{"frame":2,"pointer":"down","x":7,"y":8}]})"), "");
    struct Case {
        const char* text;
        const char* expected;  // must appear in the error line
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "\"events\" array"},
        {R"({"events":{}})", "\"events\" array"},
        {R"({"events":[1]})", "event 0 1: an event must be an object"},
        {R"({"events":[{"pointer":"up"}]})", R"(event 0 {"pointer":"up"}: missing "frame")"},
        {R"({"events":[{"frame":0,"pointer":"up"}]})", "\"frame\" must be a whole number from 1"},
        {R"({"events":[{"frame":1.5,"pointer":"up"}]})", "\"frame\" must be a whole number from 1"},
        {R"({"events":[{"frame":1,"pointer":"up"},{"frame":2,"pointer":"jump"}]})",
         R"(event 1 {"frame":2,"pointer":"jump"}: "pointer" must be "down", "move" or "up")"},
        {R"({"events":[{"frame":1,"pointer":"down","x":1}]})", "missing \"y\""},
        {R"({"events":[{"frame":1,"pointer":"move","dx":"a","dy":0}]})", "\"dx\" must be a number"},
        {R"({"events":[{"frame":1,"pointer":"move","dx":1,"dy":0,"x":3}]})", "unknown member \"x\""},
        {R"({"events":[{"frame":1,"pointer":"up","key":"W"}]})", "exactly one of"},
        {R"({"events":[{"frame":1}]})", "exactly one of"},
        {R"({"events":[{"frame":1,"key":""}]})", "\"key\" must be a key name"},
        {R"({"events":[{"frame":1,"key":"W","state":"held"}]})", "\"state\" must be \"down\" or \"up\""},
        {R"({"events":[{"frame":1,"key":"W","state":1}]})", "\"state\" must be \"down\" or \"up\""},
        {R"({"events":[{"frame":1,"pointer":"up","state":"up"}]})", "unknown member \"state\""},
    };
    for (const Case& c : cases) {
        const std::string error = InputScript::Load(c.text, "test.json");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    Step(2);
    EXPECT_TRUE(Input::PointerWentDown()) << "the timeline loaded before the errors still plays";
    EXPECT_EQ(Input::PointerPosition(), Vector2(7, 8));
}

TEST_F(InputScriptTest, LoadFileReadsTheFileOrSaysItCannot) {
    const auto path = std::filesystem::temp_directory_path() / "tarvex-input-script-test.json";
    {
        std::ofstream out(path);
        out << R"({"events":[{"frame":1,"pointer":"down","x":3,"y":4}]})";
    }
    EXPECT_EQ(InputScript::LoadFile(path.string()), "");
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
    std::filesystem::remove(path);

    const std::string error = InputScript::LoadFile(path.string());
    EXPECT_NE(error.find(path.string()), std::string::npos);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(InputScriptTest, EventsAddedAtRunTimePlayOnTheirFrameAndResetClearsThem) {
    InputScript::Add(2, InputEvent::Down({9, 9}));
    InputScript::Add(3, InputEvent::Up());
    Step();
    EXPECT_FALSE(Input::PointerHeld());
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
    Runtime::Reset();
    InputScript::Add(1, InputEvent::KeyPress("R"));
    Runtime::Reset();
    Step(3);
    EXPECT_FALSE(Input::KeyHeld("R"));
    EXPECT_FALSE(Input::PointerReleased());
}
