#pragma once
// Builds navigation data from walkable geometry: the solid colliders of active objects whose layer
// is in the layer mask ("Ground" by default), either on the surface's object or below it, or
// anywhere in the active scene and the persistent objects. Agents plan on the data of the first enabled surface that has their position on it.
// The data is built only when asked (BuildData) and stays as built until cleared or rebuilt,
// whatever moves later; obstacles are carved in and out of it as they come and go.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/Layers.h"

namespace Engine {

namespace NavigationDetail {
class NavigationData;
}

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
    /// The data is out of use by then: a live surface is always disabled before it goes.
    ~NavigationSurface() override;

    const Settings& GetSettings() const { return _settings; }
    /// Takes effect at the next BuildData.
    void SetSettings(const Settings& settings) { _settings = settings; }

    /// Drops the data; agents on it stop until data under them exists again.
    void ClearData();
    /// Replaces the data with a fresh build. With nothing walkable under the object the surface
    /// ends up without data (and says so in the log).
    void BuildData();
    bool HasData() const { return _data != nullptr; }
    NavigationDetail::NavigationData* Data() const { return _data.get(); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Settings _settings;
    std::unique_ptr<NavigationDetail::NavigationData> _data;
};

}  // namespace Engine
