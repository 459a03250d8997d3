#include "framework/core/LogManager.h"

#include "framework/core/DefaultLogger.h"
#include "framework/core/EditorOnlyLogger.h"

namespace Lumeno {

Engine::Ref<LogManager>& LogManager::InstanceRef() {
    static Engine::Ref<LogManager> instance;
    return instance;
}

ILogManager* LogManager::Instance() { return InstanceRef().Get(); }

void LogManager::OnCreated() {
    auto& instance = InstanceRef();
    if (instance && instance.Get() != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    Engine::GameObject::MarkPersistent(GetGameObject());
    _defaultLogger = std::make_shared<Lumeno::DefaultLogger>();
    _editorLogger = std::make_shared<EditorOnlyLogger>();
}

}  // namespace Lumeno
