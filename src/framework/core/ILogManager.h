/*
 * Gives callers two loggers by reference without naming the class that owns them.
 */
#pragma once
#include "framework/core/ILogger.h"

namespace Lumeno {

class ILogManager {
public:
    virtual ~ILogManager() = default;
    virtual ILogger& DefaultLogger() = 0;
    virtual ILogger& EditorLogger() = 0;
};

}  // namespace Lumeno
