#pragma once
// Read-only view of the pointer record handed to listeners and callers.
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/Plane.h"
#include "platform/physics/RaycastHit.h"

namespace Engine {
class Camera;
}

namespace Lumeno {

class IMouseData {
public:
    virtual ~IMouseData() = default;
    /// True once the record has been advanced by at least one held frame.
    virtual bool IsTouching() const = 0;
    /// Game time (scaled) when the record was last reset.
    virtual float TouchTimeScaled() const = 0;
    /// Real time (unscaled) when the record was last reset.
    virtual float TouchTimeUnscaled() const = 0;
    /// Sum of the lengths of all frame deltas since the reset, in pixels.
    virtual float SummaryDragDistance() const = 0;
    /// Net drag since the reset, in pixels.
    virtual Engine::Vector2 SummaryDragDelta() const = 0;
    /// Pointer movement between the last two advances, in pixels.
    virtual Engine::Vector2 FrameDragDelta() const = 0;
    /// The pointer's screen position now (read live, not stored in the record).
    virtual Engine::Vector2 Position() const = 0;
    /// Pointer position at the last advance; none in a fresh record.
    virtual std::optional<Engine::Vector2> PrevMousePos() const = 0;
    /// Game time since the reset, read live.
    virtual float TouchDurationScaled() const = 0;
    /// Real time since the reset, read live.
    virtual float TouchDurationUnscaled() const = 0;

    // World queries. Without a camera the one enabled last in the camera registry is used; with
    // none there, "Camera not found" goes to the log facade and the neutral result comes back.
    // Without a plane, the plane z = 0 is used.

    /// World movement on the plane between the previous and the current pointer position; zero
    /// without a previous position or when either ray misses the plane.
    virtual Engine::Vector3 GetWorldDelta(Engine::Camera* camera = nullptr,
                                          std::optional<Engine::Plane> plane = std::nullopt) const = 0;
    /// The point on the plane under the pointer; none when the ray misses the plane, and the zero
    /// vector (present) without a camera.
    virtual std::optional<Engine::Vector3> GetWorldPosition(
        Engine::Camera* camera = nullptr, std::optional<Engine::Plane> plane = std::nullopt) const = 0;
    /// The physics ray (unlimited length, default layers) through the pointer; `raycastHit` is
    /// cleared first and filled on a hit. False without a camera.
    virtual bool GetRaycastHit(Engine::RaycastHit& raycastHit, Engine::Camera* camera = nullptr) const = 0;
    /// Rays through the previous and, only if that one hits, the current pointer position; true
    /// only when both hit. False without a previous position or a camera.
    virtual bool GetRaycastHits(Engine::RaycastHit& previous, Engine::RaycastHit& current,
                                Engine::Camera* camera = nullptr) const = 0;
};

}  // namespace Lumeno
