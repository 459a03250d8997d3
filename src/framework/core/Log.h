#pragma once
// Logging facade of the framework. It forwards to the log manager's editor logger, which discards
// everything; code whose lines must be seen writes to the engine's log directly.
#include <string_view>

namespace Lumeno {

class Log {
public:
    /// Each throws NullReferenceError when no log manager exists yet.
    static void Message(std::string_view message);
    static void Warning(std::string_view warning);
    static void Error(std::string_view error);
};

}  // namespace Lumeno
