/*
 * Does the arithmetic and the world queries of the pointer record. GetDefault makes a fresh
 * record, and the advancing constructor derives the next one from the last and a new pointer
 * position. The world queries share their steps: choose a camera, send a ray through a screen
 * point, and meet it with a plane or the physics scene. They combine the stored previous position
 * with the live current one, so the answer depends on when they are called.
 */
#include "framework/input/MouseData.h"

#include "framework/camera/CameraHelpers.h"
#include "framework/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"

namespace Lumeno {
namespace {

/// The given camera, else the one enabled last; null (after the error line) when there is none.
Engine::Camera* ResolveCamera(Engine::Camera* camera) {
    if (camera) return camera;
    // An entry whose link is empty counts as no camera and falls through to the error line.
    if (const auto info = CameraHelpers::LastActivated(); info && info->link) return info->link.Get();
    Log::Error("Camera not found");
    return nullptr;
}

Engine::Plane PlaneOrDefault(const std::optional<Engine::Plane>& plane) {
    return plane ? *plane : Engine::Plane({0, 0, -1}, {0, 0, 0});
}

/// Where the ray through a screen point meets the plane.
std::optional<Engine::Vector3> OnPlane(const Engine::Camera& camera, const Engine::Plane& plane,
                                       Engine::Vector2 point) {
    const Engine::Ray ray = camera.ScreenPointToRay(point);
    float enter = 0;
    // On a hit, enter receives the distance along the ray, which GetPoint turns into a position.
    if (!plane.Raycast(ray, enter)) return std::nullopt;
    return ray.GetPoint(enter);
}

bool PhysicsRay(const Engine::Camera& camera, Engine::Vector2 point, Engine::RaycastHit& hit) {
    return Engine::Physics::Raycast(camera.ScreenPointToRay(point), hit);
}

}  // namespace

MouseData MouseData::GetDefaultFromUpdate() { return GetDefault(Engine::Time::Now(), Engine::Time::UnscaledTime()); }

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
    MouseData data;
    data._touchTimeScaled = touchTime;
    data._touchTimeUnscaled = touchTimeUnscaled;
    return data;
}

// Distance adds up lengths while the delta adds up vectors. With held frames at (100,100),
// (103,104) and (100,100), the distance is 0, then 5, then 10, but the net delta ends at (0,0).
MouseData::MouseData(const MouseData& mouseData, Engine::Vector2 mousePos) {
    // A fresh record has no previous position, so its first advance counts as no movement;
    // measuring from zero would turn the press position itself into drag.
    const Engine::Vector2 frameDelta =
        mouseData._previousFramePosition ? mousePos - *mouseData._previousFramePosition : Engine::Vector2{0};
    _isTouching = true;
    _frameDragDelta = frameDelta;
    _summaryDragDelta = mouseData._summaryDragDelta + frameDelta;
    _summaryDragDistance = mouseData._summaryDragDistance + glm::length(frameDelta);
    // The touch times are carried over unchanged, so the durations count from the reset and not
    // from the last held frame.
    _touchTimeScaled = mouseData._touchTimeScaled;
    _touchTimeUnscaled = mouseData._touchTimeUnscaled;
    _previousFramePosition = mousePos;
}

Engine::Vector2 MouseData::Position() const { return Engine::Input::PointerPosition(); }
float MouseData::TouchDurationScaled() const { return Engine::Time::Now() - _touchTimeScaled; }
float MouseData::TouchDurationUnscaled() const { return Engine::Time::UnscaledTime() - _touchTimeUnscaled; }

Engine::Vector3 MouseData::GetWorldDelta(Engine::Camera* camera, std::optional<Engine::Plane> plane) const {
    if (!_previousFramePosition) return Engine::Vector3{0};
    Engine::Camera* cam = ResolveCamera(camera);
    if (!cam) return Engine::Vector3{0};
    const Engine::Plane p = PlaneOrDefault(plane);
    // Both screen points go through the camera as it stands now, so a camera that moves over a
    // resting pointer gives a zero delta.
    const auto previous = OnPlane(*cam, p, *_previousFramePosition);
    if (!previous) return Engine::Vector3{0};
    const auto current = OnPlane(*cam, p, Position());
    return current ? *current - *previous : Engine::Vector3{0};
}

std::optional<Engine::Vector3> MouseData::GetWorldPosition(Engine::Camera* camera,
                                                           std::optional<Engine::Plane> plane) const {
    Engine::Camera* cam = ResolveCamera(camera);
    if (!cam) return Engine::Vector3{0};
    return OnPlane(*cam, PlaneOrDefault(plane), Position());
}

bool MouseData::GetRaycastHit(Engine::RaycastHit& raycastHit, Engine::Camera* camera) const {
    // Cleared before the camera is looked up, so a false result never leaves the caller with a hit
    // from an earlier query.
    raycastHit = {};
    Engine::Camera* cam = ResolveCamera(camera);
    return cam && PhysicsRay(*cam, Position(), raycastHit);
}

bool MouseData::GetRaycastHits(Engine::RaycastHit& previous, Engine::RaycastHit& current,
                               Engine::Camera* camera) const {
    previous = {};
    current = {};
    if (!_previousFramePosition) return false;
    Engine::Camera* cam = ResolveCamera(camera);
    // When this ray hits and the current one misses, the result is false although previous stays
    // filled; callers must go by the return value.
    if (!cam || !PhysicsRay(*cam, *_previousFramePosition, previous)) return false;
    return PhysicsRay(*cam, Position(), current);
}

}  // namespace Lumeno
