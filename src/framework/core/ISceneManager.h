/*
 * Contract for changing scenes and for following a change through events for its start, progress
 * and end. The caller picks the scene and whether to load it asynchronously; the end event carries
 * a result along with the scene. The listener interfaces only fix handler signatures that match
 * the events: implementing one subscribes nothing by itself.
 */
#pragma once
#include "framework/core/LoadSceneResult.h"
#include "framework/core/SceneName.h"
#include "platform/core/Event.h"

namespace Lumeno {

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual SceneName CurrentScene() const = 0;
    virtual Engine::Event<SceneName>& OnSceneLoadStartedEvent() = 0;
    virtual Engine::Event<float>& OnSceneLoadPercentChangedEvent() = 0;
    virtual Engine::Event<LoadSceneResult, SceneName>& OnSceneLoadEndedEvent() = 0;
    virtual void ChangeScene(SceneName sceneName, bool async) = 0;
};

/// Listener interfaces for components that subscribe their own handler to one of the events.
class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStartedHandler(SceneName sceneName) = 0;
};

class ISceneLoadPercentChangedListener {
public:
    virtual ~ISceneLoadPercentChangedListener() = default;
    virtual void OnSceneLoadPercentChangedHandler(float percent) = 0;
};

class ISceneLoadEndedListener {
public:
    virtual ~ISceneLoadEndedListener() = default;
    virtual void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) = 0;
};

}  // namespace Lumeno
