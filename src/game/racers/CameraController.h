#pragma once
// The follow camera: keeps the offset to its target it had before its first frame and glides
// toward it every physics step, in every game state; its orientation is left alone.
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace Tarvex {

class CameraController final : public Engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    struct Settings {
        /// The player's runner.
        Engine::Ref<Engine::Transform> target{};
        /// Rate factor per second of the follow interpolation.
        float followSpeed = 0;
    };
    Settings settings;

    CameraController() = default;
    explicit CameraController(Settings s) : settings(std::move(s)) {}

    /// One physics step of gliding toward the target plus the offset.
    void FollowTarget();

    void OnStart() override;
    void OnPhysicsStep() override;
    void VisitRefs(Engine::RefVisitor& v) override { v(settings.target); }

private:
    Engine::Vector3 _offset{0};
};

}  // namespace Tarvex
