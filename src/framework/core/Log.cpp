/*
 * Looks up the log manager on every call and forwards to its editor logger, so no reference is
 * cached that could outlive the manager.
 */
#include "framework/core/Log.h"

#include "framework/core/LogManager.h"
#include "platform/core/Errors.h"

namespace Lumeno {
namespace {
ILogger& Editor() {
    ILogManager* manager = LogManager::Instance();
    if (!manager) throw Engine::NullReferenceError("the log manager does not exist yet");
    return manager->EditorLogger();
}
}  // namespace

void Log::Message(std::string_view message) { Editor().Message(message); }
void Log::Warning(std::string_view warning) { Editor().Warning(warning); }
void Log::Error(std::string_view error) { Editor().Error(error); }

}  // namespace Lumeno
