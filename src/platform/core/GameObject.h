#pragma once
// A scene object: name, tag, layer, own active flag, a transform and an ordered list of components.
// Its scene owns it. Templates are objects kept in the template store, outside every scene: their
// components are never created or updated, and Instantiate copies them into a scene.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace Engine {

class Component;
class Scene;
class Transform;

class GameObject final : public Object {
public:
    /// New object at the top of the hierarchy of the scene being built, else of the active scene.
    static GameObject* Create(std::string name);
    /// New object as a child of `parent` (in the parent's scene).
    static GameObject* Create(std::string name, Transform& parent);
    /// New object in the template store.
    static GameObject* CreateTemplate(std::string name);

    /// Deep copy of `original` and its children with every reference into the copied tree remapped.
    /// The copy keeps the original's local position, rotation and scale relative to `parent`
    /// (or to the world at the top of the hierarchy).
    static GameObject* Instantiate(const GameObject& original);
    static GameObject* Instantiate(const GameObject& original, Transform& parent);

    /// Destroys at the end of the frame (children included). Safe to call twice.
    static void Destroy(Object* target);
    /// Destroys now: callbacks run and handles read as empty at once.
    static void DestroyImmediate(Object* target);
    /// Keeps the object's top-level ancestor across scene changes.
    static void MarkPersistent(GameObject& object);
    /// First live object with this name, in the persistent set and the loaded scenes.
    static GameObject* Find(std::string_view name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Rises whenever an object's layer changes: who keeps layers of objects looks again only then.
    static std::uint64_t LayerVersion();

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    bool IsTemplate() const;
    bool IsPersistent() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    /// First component of type T (or implementing T), or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = Cast<T>(c.get()); t && Live(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = Cast<T>(c.get()); t && Live(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    std::size_t ChildCount() const;
    GameObject& ChildAt(std::size_t index) const;
    GameObject* ParentObject() const;

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component);
    void ActivationChanged(bool wasActive);
    static GameObject* InstantiateInto(const GameObject& original, Scene& scene, Transform* parent);
    static GameObject* CloneShallow(const GameObject& original, Scene& scene, Transform* parent);
    /// Original to copy, for every object and component of a copied tree.
    using CopyMap = std::vector<std::pair<Object*, Object*>>;
    static GameObject* CopyTree(const GameObject& original, Scene& scene, Transform* parent, CopyMap& map,
                                std::vector<Component*>& copies);
    void CopyComponents(const GameObject& original, std::vector<Component*>& copies, CopyMap& map);
    static bool Live(const Component* c);
    /// The dynamic cast, by the exact type alone where no class can derive from T: the cast of
    /// every component that is none would walk its whole class graph.
    template <class T>
    static T* Cast(Component* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    template <class F>
    void VisitTree(bool includeInactive, F&& f) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroying = false;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace Engine

namespace Engine {

template <class F>
void GameObject::VisitTree(bool includeInactive, F&& f) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    if (!f(*this)) return;
    for (std::size_t i = 0; i < ChildCount(); ++i) ChildAt(i).VisitTree(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& g) {
        if (!found) found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& g) {
        for (T* t : g.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace Engine

#include "platform/core/Transform.h"
