#pragma once
// The engine's log: every line goes to stderr with a level tag and to the subscribers of
// MessageReceived (the on-screen console listens there).
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

class EngineLog {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assertion(std::string_view text);
    static void Exception(const std::exception& error);

    /// Handlers receive the text, a stack text (the error's type for exceptions, else empty) and the type.
    static Event<const std::string&, const std::string&, LogType>& MessageReceived();

    /// Stderr echo on or off (tests keep it on; it never affects subscribers).
    static void SetEcho(bool echo);

    static std::string_view Tag(LogType type);
};

}  // namespace Engine
