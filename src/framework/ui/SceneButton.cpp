/*
 * Asks the scene service to change to the configured scene; without that service the click is
 * logged and dropped.
 */
#include "framework/ui/SceneButton.h"

#include "framework/core/SceneManager.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {

void SceneButton::OnClick(const Engine::PointerEventData&) {
    ISceneManager* scenes = SceneManager::Instance();
    if (!scenes) {
        Engine::EngineLog::Error("SceneButton '" + Name() + "' was clicked but there is no scene service");
        return;
    }
    scenes->ChangeScene(settings.sceneName, true);
}

}  // namespace Lumeno
