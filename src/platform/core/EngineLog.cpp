/*
 * Funnels every level through Write, which prints to stderr first and then raises the event, so a
 * line is already out when a handler runs.
 */
#include "platform/core/EngineLog.h"

#include <cstdio>
#include <typeinfo>

namespace Engine {
namespace {
bool g_echo = true;

void Write(LogType type, std::string_view text, const std::string& stack) {
    if (g_echo)
        std::fprintf(stderr, "[%s] %.*s\n", EngineLog::Tag(type).data(), static_cast<int>(text.size()), text.data());
    auto& event = EngineLog::MessageReceived();
    // Tested first so that no string is built when nobody listens.
    if (event.HasHandlers()) event.Raise(std::string(text), stack, type);
}
}  // namespace

Event<const std::string&, const std::string&, LogType>& EngineLog::MessageReceived() {
    // Built on first use, so code running during static initialisation can already subscribe.
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}

std::string_view EngineLog::Tag(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "info";
        case LogType::Exception: return "exception";
    }
    // Reached by a value outside the enumerators.
    return "info";
}

void EngineLog::Info(std::string_view text) { Write(LogType::Log, text, {}); }
void EngineLog::Warning(std::string_view text) { Write(LogType::Warning, text, {}); }
void EngineLog::Error(std::string_view text) { Write(LogType::Error, text, {}); }
void EngineLog::Assertion(std::string_view text) { Write(LogType::Assert, text, {}); }
void EngineLog::Exception(const std::exception& error) {
    Write(LogType::Exception, error.what(), typeid(error).name());
}
void EngineLog::SetEcho(bool echo) { g_echo = echo; }

}  // namespace Engine
