#include "platform/core/Lifecycle.h"

#include <algorithm>

#include "platform/core/EngineLog.h"
#include "platform/core/FrameHistory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {
// Components that run a pass, in the order they went live; null where one left. `running` is the
// same list with the sleepers nulled too, and `entries` each one's entry into the pass: the walk
// reads only those, and so neither touches a sleeper's memory nor reads a runner's before calling
// it. Two lists of pointers rather than one of pairs, so that a place is found by one scaled index.
struct UpdateList {
    std::vector<Component*> order;
    std::vector<Component*> running;
    std::vector<Component::PassEntry> entries;
    std::size_t holes = 0;
};
bool Holds(const UpdateList& list, const Component& c, std::size_t slot) {
    return slot < list.order.size() && list.order[slot] == &c;
}
constexpr int kPasses = 4;
constexpr unsigned kPassHook[kPasses] = {Component::kPhysicsStepHook, Component::kFrameHook, Component::kAfterFrameHook,
                                         Component::kBeforeRenderHook};
constexpr Component::PassEntry Component::PassEntries::*kPassEntry[kPasses] = {
    &Component::PassEntries::physicsStep, &Component::PassEntries::frame, &Component::PassEntries::afterFrame,
    &Component::PassEntries::beforeRender};
struct State {
    // One list per pass, holding only the components that override its hook: most components
    // (colliders, renderers) have none, and the passes need not visit them.
    UpdateList passes[kPasses];
    std::size_t live = 0;
    std::uint64_t liveChanges = 0;
    int passDepth = 0;
    std::vector<Ref<Component>> pendingStart;
    std::vector<ObjectId> destroyQueue;
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
};
State& S() {
    static State s;
    return s;
}

bool Alive(const GameObject& g) { return g.IsAlive() && g.GetScene() && g.GetScene()->IsLive(); }

// Components made during the walk join from the next one (the count is taken first); the list is
// read by index, and each place copied before its call, because they are appended to it.
void Walk(const UpdateList& list) {
    const std::size_t count = list.running.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Only live components hold a place (leaving clears it), so nothing more is checked.
        Component* c = list.running[i];
        if (!c) continue;
        const Component::PassEntry entry = list.entries[i];
        Guarded([c, entry] { entry(*c); });
    }
}

template <class F>
void PreOrder(GameObject& g, F&& f) {
    f(g);
    // Children may change while callbacks run; walk a snapshot of live handles.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : g.GetTransform().Children()) children.emplace_back(&t->GetGameObject());
    for (auto& c : children)
        if (GameObject* child = c.Get()) PreOrder(*child, f);
}
}  // namespace

void Lifecycle::GoLive(Component& c) {
    auto& s = S();
    c._live = true;
    ++s.live;
    ++s.liveChanges;
    const unsigned hooks = c.Hooks();
    const Component::PassEntries* entries = hooks ? &c.Entries() : nullptr;
    for (int p = 0; p < kPasses; ++p) {
        if (!(hooks & kPassHook[p])) continue;
        c._passSlots[p] = static_cast<std::uint32_t>(s.passes[p].order.size());
        s.passes[p].order.push_back(&c);
        s.passes[p].running.push_back(&c);
        s.passes[p].entries.push_back(entries->*kPassEntry[p]);
    }
    Guarded([&] { c.OnEnabled(); });
    if (!c._started && c.IsAlive()) s.pendingStart.emplace_back(&c);
}

void Lifecycle::LeaveLive(Component& c) {
    auto& s = S();
    c._live = false;
    --s.live;
    ++s.liveChanges;
    const unsigned hooks = c.Hooks();
    for (int p = 0; p < kPasses; ++p) {
        if (!(hooks & kPassHook[p])) continue;
        UpdateList& list = s.passes[p];
        const std::size_t slot = c._passSlots[p];
        if (Holds(list, c, slot)) {
            list.order[slot] = nullptr;
            list.running[slot] = nullptr;
            ++list.holes;
        }
    }
    Guarded([&] { c.OnDisabled(); });
}

void Lifecycle::Activate(GameObject& root) {
    PreOrder(root, [](GameObject& g) {
        if (!Alive(g) || g._destroying || !g.ActiveInHierarchy()) return;
        // Components added by these callbacks run their own creation in Attach.
        const std::size_t count = g._components.size();
        for (std::size_t i = 0; i < count && i < g._components.size(); ++i) {
            Component& c = *g._components[i];
            if (c._isTransform || c._destroying) continue;
            if (!c._created) {
                c._created = true;
                Guarded([&] { c.OnCreated(); });
            }
            if (c._enabled && !c._live && !c._destroying && !g._destroying && g.ActiveInHierarchy()) GoLive(c);
        }
    });
}

void Lifecycle::Deactivate(GameObject& root) {
    PreOrder(root, [](GameObject& g) {
        if (g.ActiveInHierarchy() && !g._destroying) return;
        for (std::size_t i = 0; i < g._components.size(); ++i) {
            Component& c = *g._components[i];
            if (!c._live) continue;
            RoutineScheduler::StopAll(c.Id());
            LeaveLive(c);
        }
    });
}

void Lifecycle::ComponentAdded(Component& c) {
    GameObject& g = c.GetGameObject();
    if (!Alive(g) || !g.ActiveInHierarchy()) return;
    c._created = true;
    Guarded([&] { c.OnCreated(); });
    if (c._enabled && !c._live && !c._destroying && g.ActiveInHierarchy()) GoLive(c);
}

void Lifecycle::SetComponentEnabled(Component& c, bool enabled) {
    if (c._isTransform) return;
    c._enabled = enabled;
    GameObject& g = c.GetGameObject();
    if (!Alive(g) || c._destroying) return;
    if (enabled && !c._live && g.ActiveInHierarchy()) {
        if (!c._created) {
            c._created = true;
            Guarded([&] { c.OnCreated(); });
        }
        if (c._enabled && !c._live) GoLive(c);
    } else if (!enabled && c._live) {
        LeaveLive(c);
    }
}

void Lifecycle::QueueDestroy(Object& target) { S().destroyQueue.push_back(target.Id()); }

void Lifecycle::DestroyNow(Object& target) {
    if (auto* g = dynamic_cast<GameObject*>(&target)) DestroyObject(*g);
    else if (auto* c = dynamic_cast<Component*>(&target)) DestroyComponent(*c);
}

void Lifecycle::DestroyObject(GameObject& root) {
    if (root._destroying) return;
    std::vector<GameObject*> tree;
    PreOrder(root, [&](GameObject& g) {
        g._destroying = true;
        tree.push_back(&g);
    });
    for (GameObject* g : tree)
        for (auto& c : g->_components)
            if (c->_live) {
                RoutineScheduler::StopAll(c->Id());
                LeaveLive(*c);
            }
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->_components.size(); ++i) {
            Component& c = *g->_components[i];
            c._destroying = true;
            RoutineScheduler::StopAll(c.Id());
            if (c._created) Guarded([&] { c.OnDestroyed(); });
        }
    // Unlink the subtree from its parent or scene, then take ownership of every object in it.
    root.GetTransform().DetachFromParent();
    std::vector<Scene*> scenes;
    for (GameObject* g : tree) {
        for (auto& c : g->_components) c->ReleaseIdentity();
        g->ReleaseIdentity();
        if (Scene* scene = g->GetScene(); scene && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
            scenes.push_back(scene);
    }
    for (Scene* scene : scenes) scene->ReleaseDestroyed(S().deadObjects);
}

void Lifecycle::DestroyComponent(Component& c) {
    if (c._destroying) return;
    if (c._isTransform) {
        EngineLog::Error("a transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    c._destroying = true;
    RoutineScheduler::StopAll(c.Id());
    if (c._live) LeaveLive(c);
    if (c._created) Guarded([&] { c.OnDestroyed(); });
    c.ReleaseIdentity();
    auto& list = c.GetGameObject()._components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        S().deadComponents.push_back(std::move(*it));
        list.erase(it);
    }
}

void Lifecycle::EndOfFrame() {
    auto& s = S();
    // Destroys queued by OnDestroyed callbacks of this batch are carried out in the same frame.
    while (!s.destroyQueue.empty()) {
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (ObjectId id : queue)
            if (Object* o = Object::Find(id)) DestroyNow(*o);
    }
    if (s.passDepth == 0) {
        s.deadObjects.clear();
        s.deadComponents.clear();
        Compact();
    }
}

void Lifecycle::SetAsleep(Component& c, Pass pass, bool asleep) {
    const auto p = static_cast<std::size_t>(pass);
    UpdateList& list = S().passes[p];
    if (Holds(list, c, c._passSlots[p])) list.running[c._passSlots[p]] = asleep ? nullptr : &c;
}

void Lifecycle::RunPass(Pass pass) {
    auto& s = S();
    const UpdateList& list = s.passes[static_cast<int>(pass)];
    ++s.passDepth;
    if (pass == Pass::Frame) {
        // Logged for the work that waits until a frame is drawn.
        FrameHistory::BeginFramePass(Time::DeltaTime());
        Walk(list);
        FrameHistory::EndFramePass();
    } else {
        Walk(list);
    }
    --s.passDepth;
    if (s.passDepth == 0) Compact();
}

void Lifecycle::FlushStarts() {
    auto& s = S();
    while (!s.pendingStart.empty()) {
        auto pending = std::move(s.pendingStart);
        s.pendingStart.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            if (!c || c->_started || !c->_live) continue;
            c->_started = true;
            Guarded([&] { c->OnStart(); });
        }
    }
}

void Lifecycle::Compact() {
    for (int p = 0; p < kPasses; ++p) {
        UpdateList& list = S().passes[p];
        if (list.holes * 4 < list.order.size() + 16) continue;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.order.size(); ++i) {
            Component* c = list.order[i];
            if (!c) continue;
            list.running[kept] = list.running[i];
            list.entries[kept] = list.entries[i];
            list.order[kept] = c;
            c->_passSlots[p] = static_cast<std::uint32_t>(kept++);
        }
        list.order.resize(kept);
        list.running.resize(kept);
        list.entries.resize(kept);
        list.holes = 0;
    }
}

std::size_t Lifecycle::LiveCount() { return S().live; }
std::uint64_t Lifecycle::LiveChanges() { return S().liveChanges; }

void Lifecycle::Clear() {
    auto& s = S();
    for (UpdateList& list : s.passes) list = {};
    s.live = 0;
    FrameHistory::Clear();
    s.pendingStart.clear();
    s.destroyQueue.clear();
    s.deadObjects.clear();
    s.deadComponents.clear();
}

}  // namespace Engine
