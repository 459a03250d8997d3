#pragma once
// Desktop analytics: each event is appended as one JSON line to `analytics.jsonl` in the data
// directory and is on disk when the call returns, so a crash loses nothing already reported. An
// event is written whole or not at all (a full disk never leaves half a line), and a torn last line
// left by an earlier run is ended before the next event.
// Events sent before Initialize() are dropped with a warning, as a real client would not have a
// session yet. A file that cannot be written is reported once; the game runs on.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace Engine {

class AnalyticsClient {
public:
    AnalyticsClient() = delete;

    enum class ProgressionStatus { Start, Complete, Fail };
    struct Progression {
        ProgressionStatus status;
        std::string progression;
        bool operator==(const Progression&) const = default;
    };

    /// Where `analytics.jsonl` goes; the start-up passes the data directory it chose. Until then
    /// it is the preference store's default data directory.
    static void SetDirectory(std::filesystem::path directory);
    /// Off: events are still raised (Sent) but never written to the file. On by default.
    static void SetWritesFile(bool writes);
    static void Initialize();
    static bool IsInitialized();

    static void ProgressionEvent(ProgressionStatus status, std::string_view progression);
    /// Raised for every event accepted after initialisation, before it is written.
    static Event<const Progression&>& Sent();

    static std::filesystem::path FilePath();
    static std::string_view StatusName(ProgressionStatus status);
};

}  // namespace Engine
