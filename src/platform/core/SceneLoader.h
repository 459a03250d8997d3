#pragma once
// Named scenes built by registered builders. A builder is a list of steps that create the scene's
// objects; an immediate load runs them all at once, an asynchronous load runs one step per frame
// (at the end of the frame) and activates the scene in the frame after the last step, so a load
// always spans at least two frames and its progress moves from 0 toward 1.
// Activation destroys the objects of the previous scene (the persistent set stays), makes the new
// scene active, then brings its objects alive in hierarchy order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace Engine {

using SceneBuildStep = std::function<void()>;

class SceneLoadOperation {
public:
    bool IsDone() const { return _done; }
    /// Fraction of the work done: 0 at the request, below 1 while loading, 1 once active.
    float Progress() const { return _progress; }
    const std::string& SceneName() const { return _name; }
    /// An immediate load came first: this one never finishes.
    bool IsCancelled() const { return _cancelled; }

private:
    friend class SceneLoader;
    std::string _name;
    std::unique_ptr<Scene> _scene;
    std::size_t _nextStep = 0;
    bool _done = false;
    bool _cancelled = false;
    float _progress = 0;
};

class SceneLoader {
public:
    static void Register(std::string name, std::vector<SceneBuildStep> steps);
    static bool IsRegistered(std::string_view name);
    /// Replaces the current scene at once, cancelling every background load still under way.
    /// Throws ArgumentError for a scene that is not registered.
    static void Load(std::string_view name);
    /// Begins a background load replacing the current scene. Throws ArgumentError as Load does.
    static std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);

    static Scene& Active();
    static Scene& Persistent();
    static Scene& Templates();
    /// Where new top-level objects go: the scene being built, else the active scene.
    static Scene& Target();

    /// Advances background loads (end of frame).
    static void Advance();
    static void Clear();
    static void ClearRegistrations();

private:
    static void RunStep(SceneLoadOperation& op);
    static void Activate(std::unique_ptr<Scene> scene);
};

}  // namespace Engine
