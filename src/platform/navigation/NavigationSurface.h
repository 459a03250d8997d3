#pragma once
// Builds navigation data from walkable geometry: the solid colliders of active objects whose layer
// is in the layer mask ("Ground" by default), either on the surface's object or below it, or
// anywhere in the active scene and the persistent objects. Agents plan on the data of the first enabled surface that
// has their position on it. The data is built only when asked (BuildData, or BuildDataInBackground to keep the frame
// short) and stays as built until cleared or rebuilt, whatever moves later; obstacles are carved
// in and out of it as they come and go.
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace Engine {

namespace NavigationDetail {
class NavigationData;
struct TriangleSoup;
}  // namespace NavigationDetail

class NavigationSurface : public Component {
    ENGINE_COMPONENT(NavigationSurface)
public:
    struct Settings {
        float agentRadius = 0.5f;
        float agentHeight = 2.f;
        /// Highest step an agent climbs.
        float agentClimb = 0.4f;
        /// Steepest walkable slope, degrees.
        float agentSlope = 45.f;
        /// Rasterisation cell size across and up; smaller is finer and slower.
        float cellSize = 0.2f;
        float cellHeight = 0.2f;
        std::uint32_t layerMask = 1u << Layers::kGround;
        enum class Collect { Children, All } collect = Collect::Children;
    };

    NavigationSurface();
    explicit NavigationSurface(Settings settings);
    /// A copy has the settings but no data.
    NavigationSurface(const NavigationSurface& other);
    /// The data is out of use by then: a live surface is always disabled before it goes. A
    /// background build still under way is let go.
    ~NavigationSurface() override;

    const Settings& GetSettings() const { return _settings; }
    /// Takes effect at the next BuildData.
    void SetSettings(const Settings& settings) { _settings = settings; }

    /// Drops the data and forgets a background build under way; agents on it stop until data
    /// under them exists again.
    void ClearData();
    /// Replaces the data with a fresh build. With nothing walkable under the object the surface
    /// ends up without data (and says so in the log).
    void BuildData();
    /// As BuildData, but only the geometry is collected now: Recast runs on the background worker
    /// (one thread for every surface, builds in the order asked; the tiles on the worker pool), and
    /// FinishBuild takes the data in. Until then the surface has no data. The caller picks the
    /// frame the data arrives in, so that a run replays alike however fast the build ran.
    void BuildDataInBackground();
    /// Takes in the data of a background build, waiting for it if it is still running (and
    /// meanwhile rasterising tiles of it on the calling thread).
    void FinishBuild();
    /// A background build has been asked for and its data is not taken in yet.
    bool IsBuilding() const { return _pending.valid(); }
    bool HasData() const { return _data != nullptr; }
    /// Whether an agent could walk the whole way over the data between the points of it nearest
    /// to `from` and `to` (each within an agent's reach); false without data.
    bool HasPath(Vector3 from, Vector3 to) const;
    NavigationDetail::NavigationData* Data() const { return _data.get(); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct BuildResult {
        std::unique_ptr<NavigationDetail::NavigationData> data;
        std::string error;
    };
    /// The walkable triangles under the surface now; empty (with a warning) when there are none.
    bool CollectGeometry(NavigationDetail::TriangleSoup& soup) const;
    void Adopt(BuildResult result);

    Settings _settings;
    std::unique_ptr<NavigationDetail::NavigationData> _data;
    std::future<BuildResult> _pending;
    /// Cleared when the pending build is given up: a build not started by then is skipped.
    std::shared_ptr<std::atomic<bool>> _pendingWanted;
};

}  // namespace Engine
