/*
 * Forwards each level to its counterpart in the engine's log, one call per line, with no filter or
 * state.
 */
#include "framework/core/DefaultLogger.h"

#include "platform/core/EngineLog.h"

namespace Lumeno {

void DefaultLogger::Message(std::string_view text) { Engine::EngineLog::Info(text); }
void DefaultLogger::Warning(std::string_view text) { Engine::EngineLog::Warning(text); }
void DefaultLogger::Error(std::string_view text) { Engine::EngineLog::Error(text); }

}  // namespace Lumeno
