#pragma once
// A box that agents path around while the component is enabled: it is cut out of the navigation
// data it stands on, widened by the agents' radius as walls are, and put back when disabled or
// destroyed; both take effect in the next frame's agent update. A rotated box cuts its
// axis-aligned bounds. Moving the object moves the
// cut-out (each move rebuilds the data's tiles under the box).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

namespace NavigationDetail {
struct ObstacleRecord;
class NavigationSystem;
}  // namespace NavigationDetail

class NavigationObstacle : public Component {
    ENGINE_COMPONENT(NavigationObstacle)
public:
    struct Settings {
        Vector3 center{0};
        Vector3 size{1};
    };

    NavigationObstacle() = default;
    explicit NavigationObstacle(Settings settings) : _settings(settings) {}
    NavigationObstacle(const NavigationObstacle& other) : Component(other), _settings(other._settings) {}

    Vector3 Center() const { return _settings.center; }
    void SetCenter(Vector3 center) { _settings.center = center; }
    Vector3 Size() const { return _settings.size; }
    void SetSize(Vector3 size) { _settings.size = size; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class NavigationDetail::NavigationSystem;
    Settings _settings;
    NavigationDetail::ObstacleRecord* _record = nullptr;
};

}  // namespace Engine
