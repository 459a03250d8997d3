#pragma once
#include "framework/core/ILogger.h"

namespace Lumeno {

/// Writes each line unchanged to the engine's log at the matching level.
class DefaultLogger final : public ILogger {
public:
    void Message(std::string_view text) override;
    void Warning(std::string_view text) override;
    void Error(std::string_view text) override;
};

}  // namespace Lumeno
