#pragma once
// The scene service: switches scenes at once or in the background and reports start, progress
// (once per frame while loading) and end of every switch.
#include <optional>

#include "framework/core/ISceneManager.h"
#include "platform/core/Component.h"

namespace Lumeno {

class SceneManager final : public Engine::Component, public ISceneManager {
    ENGINE_COMPONENT(SceneManager)
public:
    /// The live scene service, or null.
    static ISceneManager* Instance();

    SceneName CurrentScene() const override;
    Engine::Event<SceneName>& OnSceneLoadStartedEvent() override { return _started; }
    Engine::Event<float>& OnSceneLoadPercentChangedEvent() override { return _percent; }
    Engine::Event<LoadSceneResult, SceneName>& OnSceneLoadEndedEvent() override { return _ended; }
    void ChangeScene(SceneName sceneName, bool async) override;

    void OnCreated() override;

private:
    Engine::Routine LoadRoutine(SceneName sceneName);
    void RaiseEnded(LoadSceneResult result, SceneName sceneName);

    // The last background load started; kept after it ends.
    std::optional<Engine::RoutineHandle> _loadRoutine;
    Engine::Event<SceneName> _started;
    Engine::Event<float> _percent;
    Engine::Event<LoadSceneResult, SceneName> _ended;
};

}  // namespace Lumeno
