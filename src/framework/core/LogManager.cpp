/*
 * Claims the single log manager slot on creation and builds both loggers, which the accessors
 * dereference without a check.
 */
#include "framework/core/LogManager.h"

#include "framework/core/SingleInstance.h"
#include "framework/core/DefaultLogger.h"
#include "framework/core/EditorOnlyLogger.h"

namespace Lumeno {

ILogManager* LogManager::Instance() { return SingleInstance<LogManager>::Get(); }

void LogManager::OnCreated() {
    // A failed claim returns before the loggers exist, so that object's accessors must not be
    // used.
    if (!SingleInstance<LogManager>::Claim(*this, this)) return;
    Engine::GameObject::MarkPersistent(GetGameObject());
    _defaultLogger = std::make_shared<Lumeno::DefaultLogger>();
    _editorLogger = std::make_shared<EditorOnlyLogger>();
}

}  // namespace Lumeno
