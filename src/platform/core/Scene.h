#pragma once
// A scene owns its objects (flat list, creation order) and keeps its top-level transforms in
// sibling order. Besides the named scenes there are two special ones: the persistent set, which
// survives scene changes, and the template store, whose objects never come alive.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

enum class SceneState { Building, Loaded, Persistent, Templates, Unloaded };

class Scene {
public:
    Scene(std::string name, SceneState state);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    SceneState State() const { return _state; }
    /// Objects of a live scene get their lifecycle; building and template scenes wait.
    bool IsLive() const { return _state == SceneState::Loaded || _state == SceneState::Persistent; }

    std::vector<Transform*>& RootTransforms() { return _roots; }
    const std::vector<Transform*>& RootTransforms() const { return _roots; }
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return _objects.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;
    friend class SceneLoader;

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    /// Moves every object whose identity is gone into `into`, keeping the others in creation
    /// order: one pass however many a destroyed tree held.
    void ReleaseDestroyed(std::vector<std::unique_ptr<GameObject>>& into);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    /// Moves the object and its descendants into `to`.
    static void MoveTree(GameObject& object, Scene* to);

    std::string _name;
    SceneState _state;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
};

}  // namespace Engine
