/*
 * Keeps a scene's two lists: a flat one that owns the objects and a root one of plain transform
 * pointers. Adopt, Release and ReleaseDestroyed touch only the owning list, AddRoot and RemoveRoot
 * only the roots, so whoever moves or frees a top-level object has to update both. MoveTree hands
 * ownership to another scene without changing either root list.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, SceneState state) : _name(std::move(name)), _state(state) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (Transform* t : _roots) out.push_back(&t->GetGameObject());
    return out;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->_scene = this;
    _objects.push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == &object; });
    if (it == _objects.end()) return nullptr;
    auto owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::ReleaseDestroyed(std::vector<std::unique_ptr<GameObject>>& into) {
    // With A alive, B destroyed and C alive, B goes to `into`, C moves from slot 2 to slot 1, and
    // the resize to 2 drops the emptied tail.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i]->IsAlive()) into.push_back(std::move(_objects[i]));
        else if (kept++ != i) _objects[kept - 1] = std::move(_objects[i]);
    }
    _objects.resize(kept);
}

void Scene::AddRoot(GameObject& object) {
    if (std::find(_roots.begin(), _roots.end(), &object.GetTransform()) == _roots.end())
        _roots.push_back(&object.GetTransform());
}

void Scene::RemoveRoot(GameObject& object) { std::erase(_roots, &object.GetTransform()); }

void Scene::MoveTree(GameObject& object, Scene* to) {
    Scene* from = object._scene;
    // An object already in `to` ends the walk there, without a look at its children.
    if (from == to || !to) return;
    if (auto owned = from->Release(object)) to->Adopt(std::move(owned));
    for (Transform* child : object.GetTransform().Children()) MoveTree(child->GetGameObject(), to);
}

}  // namespace Engine
