/*
 * Switches scenes by enum name and reports the steps through events. ChangeScene raises the
 * started event, then either loads within the call or hands over to LoadRoutine, which polls the
 * operation frame by frame. On both paths the load call runs under a guard, and a guard that
 * returns false ends the switch with Failed.
 */
#include "framework/core/SceneManager.h"

#include <string>

#include "framework/core/SingleInstance.h"
#include "platform/core/Errors.h"
#include "platform/core/Guarded.h"
#include "platform/core/SceneLoader.h"

namespace Lumeno {

ISceneManager* SceneManager::Instance() { return SingleInstance<SceneManager>::Get(); }

void SceneManager::OnCreated() {
    // A duplicate must not be made persistent, since Claim has already sent its object to
    // destruction.
    if (SingleInstance<SceneManager>::Claim(*this, this)) Engine::GameObject::MarkPersistent(GetGameObject());
}

SceneName SceneManager::CurrentScene() const {
    const std::string& name = Engine::SceneLoader::Active().Name();
    // The match is case-sensitive, so an active scene called "game" throws here even though "Game"
    // is a member.
    if (auto scene = SceneNameFromString(name)) return *scene;
    throw Engine::ArgumentError("Requested value '" + name + "' was not found.");
}

void SceneManager::RaiseEnded(LoadSceneResult result, SceneName sceneName) {
    if (_ended.HasHandlers()) _ended.Raise(result, sceneName);
}

void SceneManager::ChangeScene(SceneName sceneName, bool async) {
    if (_loadRoutine) {
        StopRoutine(*_loadRoutine);
        RaiseEnded(LoadSceneResult::Interrupted, sceneName);
    }
    if (_started.HasHandlers()) _started.Raise(sceneName);
    if (!async) {
        const auto load = [&] { Engine::SceneLoader::Load(SceneNameToString(sceneName)); };
        if (!Engine::Guarded(load, Engine::GuardedLog::Error)) {
            RaiseEnded(LoadSceneResult::Failed, sceneName);
            return;
        }
        RaiseEnded(LoadSceneResult::Success, sceneName);
        return;
    }
    _loadRoutine = StartRoutine(LoadRoutine(sceneName));
}

Engine::Routine SceneManager::LoadRoutine(SceneName sceneName) {
    // Kept in the coroutine frame, so the operation stays referenced across the frame waits.
    std::shared_ptr<Engine::SceneLoadOperation> operation;
    const auto load = [&] { operation = Engine::SceneLoader::LoadAsync(SceneNameToString(sceneName)); };
    if (!Engine::Guarded(load, Engine::GuardedLog::Error)) {
        RaiseEnded(LoadSceneResult::Failed, sceneName);
        co_return;
    }
    // Tested before the first wait: an operation that is already done raises no percentage, so
    // listeners must take completion from the ended event, not from a final 1.
    while (!operation->IsDone()) {
        if (_percent.HasHandlers()) _percent.Raise(operation->Progress());
        co_await Engine::NextFrame{};
    }
    RaiseEnded(LoadSceneResult::Success, sceneName);
}

}  // namespace Lumeno
