/*
 * Turns walkable triangles into navigation data, at once or on a background thread, and registers
 * the result with the NavigationSystem while the component is active and enabled. Both ways first
 * clear the old data and collect geometry on the calling thread, and both end in Adopt. A
 * background result waits in a future until FinishBuild redeems it. The system keeps bare
 * pointers, so data is taken out of it before being destroyed.
 */
#include "platform/navigation/NavigationSurface.h"

#include <chrono>
#include <utility>

#include "platform/core/BackgroundWorker.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/WorkerPool.h"
#include "platform/navigation/NavigationData.h"
#include "platform/navigation/NavigationGeometry.h"
#include "platform/navigation/NavigationSystem.h"

namespace Engine {
using NavigationDetail::NavigationSystem;

namespace {
NavigationDetail::BuildSettings BuildSettingsOf(const NavigationSurface::Settings& settings) {
    NavigationDetail::BuildSettings s;
    s.agentRadius = settings.agentRadius;
    s.agentHeight = settings.agentHeight;
    s.agentClimb = settings.agentClimb;
    s.agentSlope = settings.agentSlope;
    s.cellSize = settings.cellSize;
    s.cellHeight = settings.cellHeight;
    return s;
}

/// Made with the first surface, as its scene is built, so that the threads exist before the frames
/// that build.
BackgroundWorker& Builder() {
    WorkerPool::Shared();  // made first, so it outlives the builds still running at exit
    static BackgroundWorker worker;
    return worker;
}
}  // namespace

NavigationSurface::NavigationSurface() { Builder(); }
NavigationSurface::NavigationSurface(Settings settings) : _settings(settings) { Builder(); }
NavigationSurface::NavigationSurface(const NavigationSurface& other) : Component(other), _settings(other._settings) {
    Builder();
}
NavigationSurface::~NavigationSurface() {
    // Null unless a background build is pending. The future comes from a packaged_task, so
    // destroying it does not wait for the job.
    if (_pendingWanted) *_pendingWanted = false;
}

void NavigationSurface::ClearData() {
    // A valid future comes with a set flag, so the flag needs no null check of its own.
    if (_pending.valid()) {
        *_pendingWanted = false;
        _pending = {};
        _pendingWanted.reset();
    }
    if (!_data) return;
    // Comes before the reset because removal takes agents out of this data's crowd, which must
    // still exist.
    NavigationSystem::Get().RemoveData(*_data);
    _data.reset();
}

bool NavigationSurface::CollectGeometry(NavigationDetail::TriangleSoup& soup) const {
    if (_settings.collect == Settings::Collect::Children) {
        NavigationDetail::CollectWalkable(GetGameObject(), _settings.layerMask, soup);
    } else {
        for (Scene* scene : {&SceneLoader::Persistent(), &SceneLoader::Active()})
            for (GameObject* root : scene->RootObjects())
                NavigationDetail::CollectWalkable(*root, _settings.layerMask, soup);
    }
    // On false the callers return with the surface already cleared, so old data does not survive a
    // failed collection.
    if (soup.TriangleCount() > 0) return true;
    EngineLog::Warning("navigation surface '" + GetGameObject().Name() + "': nothing walkable under it");
    return false;
}

void NavigationSurface::BuildData() {
    ClearData();
    NavigationDetail::TriangleSoup soup;
    if (!CollectGeometry(soup)) return;
    BuildResult result;
    result.data = NavigationDetail::NavigationData::Build(soup, BuildSettingsOf(_settings), result.error);
    Adopt(std::move(result));
}

void NavigationSurface::BuildDataInBackground() {
    ClearData();
    NavigationDetail::TriangleSoup soup;
    if (!CollectGeometry(soup)) return;
    // The job holds everything it reads, so a surface gone meanwhile leaves nothing dangling.
    auto wanted = std::make_shared<std::atomic<bool>>(true);
    // A packaged_task can only be moved; holding it by shared pointer keeps the posted lambda
    // copyable.
    auto build = std::make_shared<std::packaged_task<BuildResult()>>(
        [soup = std::move(soup), s = BuildSettingsOf(_settings), wanted] {
            BuildResult result;
            // Read once, as the job starts: a build given up later runs to its end and its result
            // is dropped.
            if (*wanted) result.data = NavigationDetail::NavigationData::Build(soup, s, result.error);
            return result;
        });
    _pending = build->get_future();
    _pendingWanted = std::move(wanted);
    Builder().Post([build] { (*build)(); });
}

void NavigationSurface::FinishBuild() {
    if (!_pending.valid()) return;
    // Lets go of the flag without clearing it, so a job still queued finds it true and builds.
    _pendingWanted.reset();
    // The frame waits for the build anyway: meanwhile its thread rasterises tiles too.
    while (_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready && WorkerPool::Shared().Help()) {
    }
    // Blocks if Help returned false before the build was done. It also empties the future, which
    // ends IsBuilding.
    Adopt(_pending.get());
}

void NavigationSurface::Adopt(BuildResult result) {
    if (!result.error.empty()) EngineLog::Error(result.error);
    _data = std::move(result.data);
    // A surface not active now is registered by OnEnabled later; AddData ignores data it already
    // holds.
    if (_data && IsActiveAndEnabled()) NavigationSystem::Get().AddData(*_data);
}

bool NavigationSurface::HasPath(Vector3 from, Vector3 to) const { return _data && _data->Connected(from, to); }

void NavigationSurface::OnEnabled() {
    if (_data) NavigationSystem::Get().AddData(*_data);
}

// The data itself is kept, so enabling again needs no rebuild.
void NavigationSurface::OnDisabled() {
    if (_data) NavigationSystem::Get().RemoveData(*_data);
}

}  // namespace Engine
