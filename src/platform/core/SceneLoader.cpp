/*
 * Builds scenes from registered steps and swaps them in as the active one. Load runs all the steps
 * in one call, while LoadAsync only queues an operation that Advance carries on through RunStep;
 * both end in Activate. While a step runs, its scene is on top of the `building` stack, which is
 * how Target sends new objects there. Replaced scenes are parked in `unloaded` until the next
 * Advance or Clear.
 */
#include "platform/core/SceneLoader.h"

#include <map>

#include "platform/core/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"

namespace Engine {
namespace {
struct State {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::vector<SceneBuildStep>, std::less<>> builders;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("", SceneState::Loaded);
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("Persistent", SceneState::Persistent);
    std::unique_ptr<Scene> templates = std::make_unique<Scene>("Templates", SceneState::Templates);
    std::vector<Scene*> building;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending;
    std::vector<std::unique_ptr<Scene>> unloaded;  // kept until destroyed objects are freed
};
State& S() {
    static State s;
    return s;
}

// The reference stays good while other scenes are registered, since map nodes do not move;
// registering the same name again replaces the steps behind it.
const std::vector<SceneBuildStep>& StepsOf(std::string_view name) {
    auto it = S().builders.find(name);
    if (it == S().builders.end())
        throw ArgumentError("Scene '" + std::string(name) +
                            "' couldn't be loaded because it has not been added to the build");
    return it->second;
}

struct BuildScope {
    explicit BuildScope(Scene& scene) { S().building.push_back(&scene); }
    ~BuildScope() { S().building.pop_back(); }
};
}  // namespace

void SceneLoader::Register(std::string name, std::vector<SceneBuildStep> steps) {
    S().builders[std::move(name)] = std::move(steps);
}

bool SceneLoader::IsRegistered(std::string_view name) { return S().builders.contains(name); }

void SceneLoader::Load(std::string_view name) {
    // Looked up first, so an unknown name throws before any background load is cancelled.
    const auto& steps = StepsOf(name);
    // The newest request wins: a background load still under way would otherwise replace this
    // scene when it finishes. Its half-built objects never come alive.
    for (const auto& op : S().pending) {
        op->_cancelled = true;
        for (GameObject* root : op->_scene->RootObjects()) Lifecycle::DestroyNow(*root);
        S().unloaded.push_back(std::move(op->_scene));
    }
    S().pending.clear();
    auto scene = std::make_unique<Scene>(std::string(name), SceneState::Building);
    {
        // The scope ends before Activate, so by then Target no longer points at this scene; the
        // destructor pops it even when a step throws.
        BuildScope scope(*scene);
        for (const auto& step : steps) step();
    }
    Activate(std::move(scene));
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(std::string_view name) {
    // Called only for its exception: an unknown name fails at the request, not frames later.
    StepsOf(name);
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = std::string(name);
    op->_scene = std::make_unique<Scene>(op->_name, SceneState::Building);
    S().pending.push_back(op);
    return op;
}

void SceneLoader::RunStep(SceneLoadOperation& op) {
    const auto& steps = StepsOf(op._name);
    if (op._nextStep < steps.size()) {
        BuildScope scope(*op._scene);
        steps[op._nextStep++]();
        // The extra 1 stands for the activation: with three steps the progress reads 0.25, 0.5 and
        // 0.75, and a fourth call activates the scene and sets 1.
        op._progress = static_cast<float>(op._nextStep) / static_cast<float>(steps.size() + 1);
        return;
    }
    Activate(std::move(op._scene));
    op._progress = 1;
    op._done = true;
}

void SceneLoader::Advance() {
    // One load advances at a time, in request order, as a single loading thread would.
    S().unloaded.clear();
    auto& pending = S().pending;
    if (pending.empty()) return;
    // A copy of the pointer, so the operation outlives any change a step makes to the list.
    auto op = pending.front();
    RunStep(*op);
    if (op->_done) pending.erase(pending.begin());
}

void SceneLoader::Activate(std::unique_ptr<Scene> scene) {
    auto& s = S();
    std::unique_ptr<Scene> old = std::move(s.active);
    old->_state = SceneState::Unloaded;
    // RootObjects returns a copy, so the loop does not depend on the scene's own root list staying
    // unchanged during the destruction.
    for (GameObject* root : old->RootObjects()) Lifecycle::DestroyNow(*root);
    s.unloaded.push_back(std::move(old));
    scene->_state = SceneState::Loaded;
    s.active = std::move(scene);
    for (GameObject* root : s.active->RootObjects())
        if (root->IsAlive()) Lifecycle::Activate(*root);
}

Scene& SceneLoader::Active() { return *S().active; }
Scene& SceneLoader::Persistent() { return *S().persistent; }
Scene& SceneLoader::Templates() { return *S().templates; }
Scene& SceneLoader::Target() { return S().building.empty() ? *S().active : *S().building.back(); }

// Only the active scene is replaced by a new one; the persistent and template scenes are emptied
// but stay the same Scene objects. Registered builders are kept until ClearRegistrations.
void SceneLoader::Clear() {
    auto& s = S();
    s.pending.clear();
    for (Scene* scene : {s.active.get(), s.persistent.get(), s.templates.get()})
        for (GameObject* root : scene->RootObjects()) Lifecycle::DestroyNow(*root);
    s.active = std::make_unique<Scene>("", SceneState::Loaded);
    s.unloaded.clear();
}

void SceneLoader::ClearRegistrations() { S().builders.clear(); }

}  // namespace Engine
