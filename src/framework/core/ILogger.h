/*
 * Three log levels whose implementation decides whether lines are written or dropped.
 */
#pragma once
#include <string_view>

namespace Lumeno {

class ILogger {
public:
    virtual ~ILogger() = default;
    // The view owns nothing; copy text kept past the call.
    virtual void Message(std::string_view text) = 0;
    virtual void Warning(std::string_view text) = 0;
    virtual void Error(std::string_view text) = 0;
};

}  // namespace Lumeno
