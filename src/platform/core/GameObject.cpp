/*
 * Builds, copies, finds and retires scene objects. A new object is first adopted by a scene, which
 * owns it, and is then linked either as one of that scene's roots or under a parent transform.
 * Changes of activity and destruction are handed to Lifecycle, which runs their consequences.
 * Copying goes in two passes: the whole tree is cloned while a map of originals to copies is
 * filled, then references are remapped, and only after that is the copy activated.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <functional>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneLoader.h"

namespace Engine {

// The transform is always the first component and is its own `_transform`. It is stored directly,
// not through Attach, so Lifecycle::ComponentAdded is not called for it.
GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    t->_transform = t.get();
    t->_isTransform = true;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject* GameObject::Create(std::string name) {
    Scene& scene = SceneLoader::Target();
    GameObject* g = scene.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene)));
    scene.AddRoot(*g);
    return g;
}

GameObject* GameObject::Create(std::string name, Transform& parent) {
    Scene* scene = parent.GetGameObject().GetScene();
    GameObject* g = scene->Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    parent.AdoptChild(*g->_transform);
    return g;
}

GameObject* GameObject::CreateTemplate(std::string name) {
    Scene& scene = SceneLoader::Templates();
    GameObject* g = scene.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene)));
    scene.AddRoot(*g);
    return g;
}

bool GameObject::Live(const Component* c) { return c->IsAlive(); }

// Owner and transform are set and the component is stored before Lifecycle hears of it, so
// whatever runs from there can already reach its object and siblings.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    c._transform = _transform;
    _components.push_back(std::move(component));
    Lifecycle::ComponentAdded(c);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (!g->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Must be read before the flag changes, as ActivationChanged compares the old state with the
    // new. Under an inactive parent both are false, so flipping the flag activates nothing yet.
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    if (Transform* parent = _transform->Parent()) parent->ChildrenChanged();
    ActivationChanged(was);
}

void GameObject::ActivationChanged(bool wasActive) {
    bool now = ActiveInHierarchy();
    // An object being destroyed gets no activation change from here.
    if (now == wasActive || _destroying) return;
    if (now) Lifecycle::Activate(*this);
    else Lifecycle::Deactivate(*this);
}

bool GameObject::IsTemplate() const { return _scene && _scene->State() == SceneState::Templates; }
bool GameObject::IsPersistent() const { return _scene && _scene->State() == SceneState::Persistent; }

std::size_t GameObject::ChildCount() const { return _transform->ChildCount(); }
GameObject& GameObject::ChildAt(std::size_t index) const { return _transform->GetChild(index)->GetGameObject(); }
GameObject* GameObject::ParentObject() const {
    Transform* p = _transform->Parent();
    return p ? &p->GetGameObject() : nullptr;
}

void GameObject::Destroy(Object* target) {
    if (target && target->IsAlive()) Lifecycle::QueueDestroy(*target);
}

void GameObject::DestroyImmediate(Object* target) {
    if (target && target->IsAlive()) Lifecycle::DestroyNow(*target);
}

void GameObject::MarkPersistent(GameObject& object) {
    // The whole tree moves, whichever member was passed, because a child cannot live in another
    // scene than its root. The old scene's root list is updated before the tree changes scene.
    GameObject& root = object._transform->Root().GetGameObject();
    Scene* from = root._scene;
    if (!from || !from->IsLive() || from == &SceneLoader::Persistent()) return;
    from->RemoveRoot(root);
    Scene::MoveTree(root, &SceneLoader::Persistent());
    SceneLoader::Persistent().AddRoot(root);
}

// Depth first, the persistent scene before the active one, so a persistent object wins over a
// namesake. Objects inactive in the hierarchy never match.
GameObject* GameObject::Find(std::string_view name) {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& g) -> GameObject* {
        if (g.Name() == name && g.ActiveInHierarchy()) return &g;
        for (Transform* c : g.GetTransform().Children())
            if (GameObject* found = search(c->GetGameObject())) return found;
        return nullptr;
    };
    for (Scene* scene : {&SceneLoader::Persistent(), &SceneLoader::Active()})
        for (GameObject* root : scene->RootObjects())
            if (GameObject* found = search(*root)) return found;
    return nullptr;
}

namespace {
std::uint64_t layerVersion = 0;
/// Remaps references into the copied tree; the pairs are sorted by original once, as a tree of
/// a few hundred objects is copied in one go and looked up once per reference field.
class MapVisitor final : public RefVisitor {
public:
    // Sorts the caller's vector in place and keeps a reference to it, so the map must be complete
    // by now and outlive the visitor.
    explicit MapVisitor(std::vector<std::pair<Object*, Object*>>& map) : _map(map) {
        std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    Object* Remap(Object* target) override {
        auto it = std::lower_bound(_map.begin(), _map.end(), target,
                                   [](const auto& entry, const Object* key) { return entry.first < key; });
        // A target outside the copied tree, or null, is returned unchanged, so the copy shares it
        // with the original.
        return it == _map.end() || it->first != target ? target : it->second;
    }

private:
    const std::vector<std::pair<Object*, Object*>>& _map;
};
}  // namespace

void GameObject::SetLayer(int layer) {
    // Setting the same layer again leaves the version alone and spares its readers a fresh look.
    if (layer == _layer) return;
    _layer = layer;
    ++layerVersion;
}

std::uint64_t GameObject::LayerVersion() { return layerVersion; }

GameObject* GameObject::Instantiate(const GameObject& original) {
    return InstantiateInto(original, SceneLoader::Target(), nullptr);
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform& parent) {
    return InstantiateInto(original, *parent.GetGameObject().GetScene(), &parent);
}

GameObject* GameObject::InstantiateInto(const GameObject& original, Scene& scene, Transform* parent) {
    CopyMap map;
    std::vector<Component*> copies;
    GameObject* copy = CopyTree(original, scene, parent, map, copies);
    MapVisitor visitor(map);
    // Waits until the whole tree is copied: a component of the first child may refer to the
    // second, whose copy would not be in the map earlier.
    for (Component* c : copies) c->VisitRefs(visitor);
    if (!parent) scene.AddRoot(*copy);
    // Comes last, so callbacks see remapped references and a linked tree. A copy placed in a scene
    // that is not live is not activated here.
    if (scene.IsLive() && copy->ActiveInHierarchy()) Lifecycle::Activate(*copy);
    return copy;
}

GameObject* GameObject::CloneShallow(const GameObject& original, Scene& scene, Transform* parent) {
    auto* g = scene.Adopt(std::unique_ptr<GameObject>(new GameObject(original._name, &scene)));
    g->_tag = original._tag;
    g->_layer = original._layer;
    g->_activeSelf = original._activeSelf;
    Transform& t = *g->_transform;
    t._localPosition = original._transform->_localPosition;
    t._localRotation = original._transform->_localRotation;
    t._localScale = original._transform->_localScale;
    if (parent) parent->AdoptChild(t);
    return g;
}

// Records the object, its transform and each cloned component in the map, so a reference to any of
// them can be remapped.
void GameObject::CopyComponents(const GameObject& original, std::vector<Component*>& copies, CopyMap& map) {
    map.emplace_back(const_cast<GameObject*>(&original), this);
    map.emplace_back(original._transform, _transform);
    for (auto& c : original._components) {
        // The constructor has already made this object's transform, and CloneShallow copies its
        // values. Dead components are left out of the copy.
        if (c->_isTransform || !c->IsAlive()) continue;
        std::unique_ptr<Component> clone = c->Clone();
        clone->_gameObject = this;
        clone->_transform = _transform;
        clone->_enabled = c->_enabled;
        // The raw pointers stay valid after the move below, which hands over ownership without
        // moving the component itself.
        map.emplace_back(c.get(), clone.get());
        copies.push_back(clone.get());
        // Stored without Attach: Lifecycle must not hear of a clone whose references still point
        // into the original.
        _components.push_back(std::move(clone));
    }
}

// Parents are copied before their children, since each child needs its parent's new transform to
// hang from. Map and copies are shared by the whole recursion.
GameObject* GameObject::CopyTree(const GameObject& original, Scene& scene, Transform* parent, CopyMap& map,
                                 std::vector<Component*>& copies) {
    GameObject* g = CloneShallow(original, scene, parent);
    g->CopyComponents(original, copies, map);
    for (Transform* child : original.GetTransform().Children())
        CopyTree(child->GetGameObject(), scene, &g->GetTransform(), map, copies);
    return g;
}

}  // namespace Engine
