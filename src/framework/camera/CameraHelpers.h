#pragma once
// Registry of the cameras in the loaded scenes: each camera that should be found carries a
// CameraHelpers component. Lookups give the camera enabled last, the one registered last, or one
// by name or tag. The last-enabled and last-added records are never cleared, so they outlive a
// camera that was disabled or destroyed since. Two cameras sharing a name or tag: the maps hold
// the one registered last, and destroying either leaves the other's entry in place.
#include <memory>
#include <string>

#include "framework/camera/CameraInfo.h"
#include "platform/core/Component.h"

namespace Lumeno {

class CameraHelpers final : public Engine::Component {
    ENGINE_COMPONENT(CameraHelpers)
public:
    using Info = std::shared_ptr<const CameraInfo>;

    static Info LastActivated();
    static Info LastAdded();
    /// First enabled camera with that name (or tag), in the order they were enabled.
    static Info GetActiveByName(const std::string& name);
    static Info GetActiveByTag(const std::string& tag);
    /// The registered camera stored under that name (or tag).
    static Info GetByName(const std::string& name);
    static Info GetByTag(const std::string& tag);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void VisitRefs(Engine::RefVisitor& v) override { v(_camera); }

private:
    Info _cameraInfo;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Lumeno
