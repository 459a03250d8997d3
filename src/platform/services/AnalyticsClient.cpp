#include "platform/services/AnalyticsClient.h"

#include <fmt/chrono.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/EngineLog.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/Prefs.h"

namespace Engine {
namespace {

struct State {
    std::filesystem::path directory;
    bool initialized = false;
    bool writeFailed = false;
    bool writesFile = true;
};

State& S() {
    static State state;
    static const bool installed = [] {
        // The directory is a start-up choice and survives; the session does not.
        Runtime::OnReset().Add([] {
            state.initialized = false;
            state.writeFailed = false;
        });
        return true;
    }();
    (void)installed;
    return state;
}

std::string UtcNow() { return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(std::time(nullptr))); }

}  // namespace

void AnalyticsClient::SetDirectory(std::filesystem::path directory) { S().directory = std::move(directory); }

void AnalyticsClient::SetWritesFile(bool writes) { S().writesFile = writes; }

void AnalyticsClient::Initialize() { S().initialized = true; }

bool AnalyticsClient::IsInitialized() { return S().initialized; }

std::filesystem::path AnalyticsClient::FilePath() {
    // Unset, it is the data directory the preference store would choose, never the working one.
    const std::filesystem::path& directory = S().directory;
    return (directory.empty() ? Prefs::DataDirectory(std::nullopt) : directory) / "analytics.jsonl";
}

std::string_view AnalyticsClient::StatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

Event<const AnalyticsClient::Progression&>& AnalyticsClient::Sent() {
    static Event<const Progression&> sent;
    return sent;
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    State& s = S();
    if (!s.initialized) {
        EngineLog::Warning("Analytics event before initialisation dropped: " + std::string(StatusName(status)) + " " +
                           std::string(progression));
        return;
    }
    Sent().Raise(Progression{status, std::string(progression)});
    if (!s.writesFile) return;

    const nlohmann::json line = {{"time", UtcNow()},
                                 {"event", "progression"},
                                 {"status", StatusName(status)},
                                 {"progression", progression}};
    std::error_code ignored;
    std::filesystem::create_directories(FilePath().parent_path(), ignored);
    std::ofstream out(FilePath(), std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    if (!out && !s.writeFailed) {
        s.writeFailed = true;
        EngineLog::Error("Cannot write analytics events to " + FilePath().string());
    }
}

}  // namespace Engine
