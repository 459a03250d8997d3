/*
 * Drives the analytics client against a temporary directory and reads back the JSON lines it
 * writes. The client is used through static calls, so its directory, initialised flag and
 * listeners are shared state: the fixture sets the directory before each test and clears it
 * afterwards, and tests remove the listeners they add. An event travels to a line in the file and
 * to the Sent listeners, and the failure tests check that trouble with the file neither damages
 * earlier lines nor stops the listeners.
 */
#include "platform/services/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::AnalyticsClient;
using Status = Engine::AnalyticsClient::ProgressionStatus;

class AnalyticsClientTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsClient::SetDirectory(dir / "data");
    }
    // Clears the shared directory setting, which would otherwise still name this test's folder
    // when the next test begins.
    void TearDown() override {
        AnalyticsClient::SetDirectory({});
        TestWorld::TearDown();
    }

    // Parsing throws on a line that is not complete JSON, so a damaged file fails the test here.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(AnalyticsClient::FilePath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Read in binary, so that comparisons cover the exact bytes, line ends included.
    std::string Text() const {
        std::ifstream in(AnalyticsClient::FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    Engine::Testing::TempDirectory dir{"tarvex-analytics"};
};

TEST_F(AnalyticsClientTest, EventsAreAppendedOneJsonLineEachInOrder) {
    AnalyticsClient::Initialize();
    std::vector<AnalyticsClient::Progression> sent;
    const Engine::EventToken token =
        AnalyticsClient::Sent().Add([&](const AnalyticsClient::Progression& p) { sent.push_back(p); });

    AnalyticsClient::ProgressionEvent(Status::Complete, "7");
    AnalyticsClient::ProgressionEvent(Status::Fail, "8");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "progression");
    EXPECT_EQ(lines[0]["status"], "complete");
    EXPECT_EQ(lines[0]["progression"], "7");
    EXPECT_EQ(lines[1]["status"], "fail");
    EXPECT_EQ(lines[1]["progression"], "8");
    EXPECT_TRUE(lines[1]["time"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(sent, (std::vector<AnalyticsClient::Progression>{{Status::Complete, "7"}, {Status::Fail, "8"}}));
    // The listener refers to the local vector, so it has to go before the test returns.
    AnalyticsClient::Sent().Remove(token);
}

TEST_F(AnalyticsClientTest, WithoutADirectoryEventsGoToTheDefaultDataDirectory) {
    AnalyticsClient::SetDirectory({});
    EXPECT_EQ(AnalyticsClient::FilePath(), Engine::Prefs::DataDirectory(std::nullopt) / "analytics.jsonl");
}

TEST_F(AnalyticsClientTest, AnEventBeforeInitialisationIsDroppedWithAWarning) {
    EXPECT_FALSE(AnalyticsClient::IsInitialized());
    AnalyticsClient::ProgressionEvent(Status::Complete, "1");

    EXPECT_FALSE(fs::exists(AnalyticsClient::FilePath()));
    EXPECT_EQ(LinesOf(Engine::LogType::Warning),
              std::vector<std::string>{"Analytics event before initialisation dropped: complete 1"});
}

TEST_F(AnalyticsClientTest, AnUnwritableDirectoryIsReportedOnceAndEventsStillReachListeners) {
    // The temporary stream closes at the end of the statement, leaving a regular file where the
    // client needs a directory.
    std::ofstream(dir / "taken") << "a file where the directory should be";
    AnalyticsClient::SetDirectory(dir / "taken");
    AnalyticsClient::Initialize();
    int sent = 0;
    const Engine::EventToken token = AnalyticsClient::Sent().Add([&](const AnalyticsClient::Progression&) { ++sent; });

    AnalyticsClient::ProgressionEvent(Status::Complete, "1");
    AnalyticsClient::ProgressionEvent(Status::Complete, "2");

    EXPECT_EQ(sent, 2);
    // Two events failed to be written, yet only one error may be logged.
    EXPECT_EQ(LinesOf(Engine::LogType::Error).size(), 1u);
    AnalyticsClient::Sent().Remove(token);
}

// A disk with room for less than a line: a child process gets a file-size limit just above the
// file's size, as the kernel enforces it for a full disk (short write, then no room at all).
TEST_F(AnalyticsClientTest, AFullDiskLeavesNoPartOfALine) {
    AnalyticsClient::Initialize();
    AnalyticsClient::ProgressionEvent(Status::Start, "1");
    const std::string before = Text();
    ASSERT_FALSE(before.empty());

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Passing the limit raises SIGXFSZ, which ends a process by default. Ignored, it lets the
        // write return an error that the client can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Twenty bytes cannot hold an event: the pair "event":"progression" alone takes 21
        // characters.
        const rlim_t limit = before.size() + 20;
        const rlimit room{limit, limit};
        setrlimit(RLIMIT_FSIZE, &room);
        AnalyticsClient::ProgressionEvent(Status::Complete, "1");
        AnalyticsClient::ProgressionEvent(Status::Complete, "2");
        // Leaves without running destructors or exit handlers, since the child holds copies of the
        // parent's test state.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_EQ(Text(), before);
    // The limit applied to the child only, so the parent can write again and its line must follow
    // the first one directly.
    AnalyticsClient::ProgressionEvent(Status::Fail, "2");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["status"], "fail");
}

TEST_F(AnalyticsClientTest, ATornLastLineIsEndedBeforeTheNextEvent) {
    fs::create_directories(AnalyticsClient::FilePath().parent_path());
    // A line cut off in the middle and without a line end, as an interrupted write would leave it.
    const std::string torn = R"({"event":"progression","sta)";
    std::ofstream(AnalyticsClient::FilePath(), std::ios::binary) << torn;
    AnalyticsClient::Initialize();

    AnalyticsClient::ProgressionEvent(Status::Complete, "3");
    AnalyticsClient::ProgressionEvent(Status::Complete, "4");

    // Read as plain text, because the torn line would make Lines() throw.
    std::ifstream in(AnalyticsClient::FilePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], torn);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["progression"], "3");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["progression"], "4");
    EXPECT_TRUE(Text().ends_with("\n"));
}

}  // namespace
