/*
 * Plays scripted pointer and key events into the input state and checks what a game would read on
 * each frame. A script is loaded from text or from a file, or events are added one at a time;
 * stepping the world then applies the events due on each frame. The first step after the set-up is
 * frame 1, so a script has to be loaded before the frame it names. Loading returns an empty string
 * on success and otherwise a single line of error, and a failed load leaves the earlier timeline
 * in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class InputScriptTest : public Testing::TestWorld {
protected:
    void SetUp() override { TestWorld::SetUp(); }
    void TearDown() override { TestWorld::TearDown(); }
    // Belongs to the fixture object, which GoogleTest makes anew for each test, so files written
    // by one test are not met by another.
    Engine::Testing::TempDirectory dir{"tarvex-input"};
};

}  // namespace

TEST_F(InputScriptTest, TimelineDrivesThePointerAndKeysFrameByFrame) {
    // A move gives offsets from the present position, while a press gives the position itself. The
    // two moves on frame 3 add up: 540 + 10 + 5 = 555 and 960 + 0 - 2 = 958.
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
    // A key event without a state is a tap: down on its own frame and released on the next, with
    // no second event in the script.
    EXPECT_TRUE(Input::KeyWentDown("W"));
    Step();
    EXPECT_TRUE(Input::KeyReleased("W"));
    EXPECT_FALSE(Input::KeyHeld("W"));
}

TEST_F(InputScriptTest, AKeyWithAStateOnlyGoesDownOrUpAndStaysHeldBetween) {
    // Giving a state turns the automatic release off, so the key stays down until the event on
    // frame 5.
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
    // The two events share a frame, so the release must not wipe out the press before anyone has
    // read it.
    ASSERT_EQ(InputScript::Load(R"({"events":[{"frame":1,"pointer":"down","x":1,"y":2},{"frame":1,"pointer":"up"}]})"),
              "");
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerReleased());
}

TEST_F(InputScriptTest, BadTextOrEventIsOneLineNamingTheEventAndKeepsTheTimeline) {
    // The event waits on frame 2 and no step is taken until all the bad texts have been tried, so
    // it can still play only if none of them replaced the timeline.
    ASSERT_EQ(InputScript::Load(R"({"events":[{"frame":2,"pointer":"down","x":7,"y":8}]})"), "");
    struct Case {
        const char* text;
        const char* expected;  // must appear in the error line
    };
    // The texts go from broken JSON through a wrong outer shape to single bad members. Where two
    // events are given, the second is the bad one, which shows that the index counts from 0 and
    // that a good first event does not get in.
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
        // The name passed as the second argument must open the line, so a reader can tell which
        // script is at fault.
        EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    Step(2);
    EXPECT_TRUE(Input::PointerWentDown()) << "the timeline loaded before the errors still plays";
    EXPECT_EQ(Input::PointerPosition(), Vector2(7, 8));
}

TEST_F(InputScriptTest, LoadFileReadsTheFileOrSaysItCannot) {
    const auto path = dir / "script.json";
    {
        // The inner block closes the stream, so the text is on disk before the file is loaded.
        std::ofstream out(path);
        out << R"({"events":[{"frame":1,"pointer":"down","x":3,"y":4}]})";
    }
    EXPECT_EQ(InputScript::LoadFile(path.string()), "");
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
    // Loading the same path again after the removal shows the failure apart from any doubt about
    // the path.
    std::filesystem::remove(path);

    const std::string error = InputScript::LoadFile(path.string());
    EXPECT_NE(error.find(path.string()), std::string::npos);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(InputScriptTest, EventsAddedAtRunTimePlayOnTheirFrameAndResetClearsThem) {
    InputScript::Add(2, InputEvent::Down({9, 9}));
    // This event is still waiting when the first reset comes after two frames, so the reset has to
    // drop it.
    InputScript::Add(3, InputEvent::Up());
    Step();
    EXPECT_FALSE(Input::PointerHeld());
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
    Runtime::Reset();
    InputScript::Add(1, InputEvent::KeyPress("R"));
    // The second reset comes before any frame has run, so an event that was only added and never
    // played must go as well.
    Runtime::Reset();
    Step(3);
    EXPECT_FALSE(Input::KeyHeld("R"));
    EXPECT_FALSE(Input::PointerReleased());
}

namespace {

struct RefusedFile {
    const char* name;
    // Creates the thing to be refused inside the test's own directory, or names one that already
    // exists on the system.
    std::function<std::string(const std::filesystem::path& dir)> make;  // returns the path to load
    const char* reason;
};

// Joins the world and the directory of the base fixture with the parameter, so every kind of
// refused file runs as a test of its own.
class InputScriptRefusedFile : public InputScriptTest, public ::testing::WithParamInterface<RefusedFile> {};

// Refused before anything is read into memory, with one line, and the timeline loaded before stays.
TEST_P(InputScriptRefusedFile, IsOneLineAndKeepsTheTimeline) {
    ASSERT_EQ(InputScript::Load(R"({"events":[{"frame":1,"pointer":"down","x":7,"y":8}]})"), "");
    // Runs before the load so that the path it returns can be used for the expected message too.
    const std::string path = GetParam().make(dir);

    const std::string error = InputScript::LoadFile(path);

    // The whole line is compared, so nothing may be added to the path and the reason.
    EXPECT_EQ(error, "input script " + path + ": " + GetParam().reason);
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
}

// The last argument names each test after its case; GoogleTest allows only letters, digits and
// underscores there. The device case has an endless content, so reading until the end would never
// finish.
INSTANTIATE_TEST_SUITE_P(
    InputScriptRefusedFiles, InputScriptRefusedFile,
    ::testing::Values(
        RefusedFile{"Directory", [](const std::filesystem::path& dir) { return dir.string(); }, "is a directory"},
        RefusedFile{"Fifo",
                    [](const std::filesystem::path& dir) {
                        const std::string fifo = (dir / "events.fifo").string();
                        // Opening a pipe for reading normally waits for a writer, and none comes
                        // here, so the load has to recognise it by its type first.
                        mkfifo(fifo.c_str(), 0600);
                        return fifo;
                    },
                    "is not a regular file"},
        RefusedFile{"EndlessDevice", [](const std::filesystem::path&) { return std::string("/dev/zero"); },
                    "is not a regular file"},
        RefusedFile{"OverTheSizeCap",
                    [](const std::filesystem::path& dir) {
                        const auto file = dir / "huge.json";
                        // The temporary stream closes at the end of the statement, before the file
                        // is resized. Its text is valid, which leaves the size as the reason for
                        // the refusal.
                        std::ofstream(file) << R"({"events":[]})";
                        // One byte past the cap is the smallest size that must be refused; the
                        // test below covers the cap itself.
                        std::filesystem::resize_file(file, InputScript::kMaxFileBytes + 1);  // sparse: no real disk use
                        return file.string();
                    },
                    "is larger than 16 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputScriptTest, AFileOfExactlyTheCapIsRead) {
    const auto file = dir / "padded.json";
    std::string text = R"({"events":[{"frame":1,"pointer":"down","x":3,"y":4}]})";
    // Spaces after the closing brace are legal JSON, so the padding brings the file to the limit
    // without changing its meaning.
    text.resize(InputScript::kMaxFileBytes, ' ');
    std::ofstream(file, std::ios::binary) << text;

    EXPECT_EQ(InputScript::LoadFile(file.string()), "");
    Step();
    EXPECT_TRUE(Input::PointerWentDown());
}

}  // namespace
