#pragma once
#include "framework/core/ILogger.h"

namespace Lumeno {

/// Discards every line: what goes through the Log facade leaves no trace in a running game.
class EditorOnlyLogger final : public ILogger {
public:
    void Message(std::string_view) override {}
    void Warning(std::string_view) override {}
    void Error(std::string_view) override {}
};

}  // namespace Lumeno
