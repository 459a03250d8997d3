#include "platform/services/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::AnalyticsClient;
using Status = Engine::AnalyticsClient::ProgressionStatus;

class AnalyticsClientTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string pattern = (fs::temp_directory_path() / "tarvex-analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        AnalyticsClient::SetDirectory(dir / "data");
    }
    void TearDown() override {
        AnalyticsClient::SetDirectory({});
        fs::remove_all(dir);
        TestWorld::TearDown();
    }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(AnalyticsClient::FilePath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path dir;
};

TEST_F(AnalyticsClientTest, EventsAreAppendedOneJsonLineEachInOrder) {
    AnalyticsClient::Initialize();
    std::vector<AnalyticsClient::Progression> sent;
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
}

TEST_F(AnalyticsClientTest, WithoutADirectoryEventsGoToTheDefaultDataDirectory) {
    AnalyticsClient::SetDirectory({});
    EXPECT_EQ(AnalyticsClient::FilePath(), Engine::Prefs::DataDirectory(std::nullopt) / "analytics.jsonl");
}

TEST_F(AnalyticsClientTest, AnEventBeforeInitialisationIsDroppedWithAWarning) {
    EXPECT_FALSE(AnalyticsClient::IsInitialized());
    AnalyticsClient::ProgressionEvent(Status::Complete, "1");

    EXPECT_FALSE(fs::exists(AnalyticsClient::FilePath()));
    EXPECT_EQ(LinesOf(Engine::LogType::Warning), std::vector<std::string>{"Analytics event before initialisation dropped: complete 1"});
}

TEST_F(AnalyticsClientTest, AnUnwritableDirectoryIsReportedOnceAndEventsStillReachListeners) {
    std::ofstream(dir / "taken") << "a file where the directory should be";
    AnalyticsClient::SetDirectory(dir / "taken");
    AnalyticsClient::Initialize();
    int sent = 0;
    AnalyticsClient::Sent().Add([&](const AnalyticsClient::Progression&) { ++sent; });

    AnalyticsClient::ProgressionEvent(Status::Complete, "1");
    AnalyticsClient::ProgressionEvent(Status::Complete, "2");

    EXPECT_EQ(sent, 2);
    EXPECT_EQ(LinesOf(Engine::LogType::Error).size(), 1u);
}

}  // namespace
