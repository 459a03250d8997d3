#include "platform/services/AnalyticsClient.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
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

// Appends `line` as one whole line or not at all: what a full disk took of it is cut off again.
// A last line that an earlier run left torn is ended first, so the new line stands on its own.
bool AppendLine(const std::filesystem::path& path, std::string line) {
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && info.st_size > 0) {
        char last = '\n';
        ok = ::pread(fd, &last, 1, info.st_size - 1) == 1;
        if (last != '\n') line.insert(line.begin(), '\n');
    }
    line.push_back('\n');
    std::size_t written = 0;
    while (ok && written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    if (!ok && written > 0) (void)!::ftruncate(fd, info.st_size);
    ::close(fd);
    return ok;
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

    const nlohmann::json line = {
        {"time", UtcNow()}, {"event", "progression"}, {"status", StatusName(status)}, {"progression", progression}};
    std::error_code ignored;
    std::filesystem::create_directories(FilePath().parent_path(), ignored);
    if (!AppendLine(FilePath(), line.dump()) && !s.writeFailed) {
        s.writeFailed = true;
        EngineLog::Error("Cannot write analytics events to " + FilePath().string());
    }
}

}  // namespace Engine
