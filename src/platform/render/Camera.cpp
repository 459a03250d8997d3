/*
 * Tracks the enabled cameras and converts between world space and screen pixels. Enabling and
 * disabling edit one shared list, which Main searches. WorldToScreenPoint goes through the view
 * and projection matrices, while ScreenToWorldPoint undoes that with trigonometry on the same
 * field of view, aspect and pose, so the two must change together.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

namespace Engine {
namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Each side is at least 1, so a zero-sized screen never causes a division by zero.
Vector2 ScreenSize() {
    return Vector2{static_cast<float>(std::max(1, Screen::Width())), static_cast<float>(std::max(1, Screen::Height()))};
}
}  // namespace

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->isMain) return c;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::AllCameras() { return EnabledCameras(); }

void Camera::OnEnabled() { EnabledCameras().push_back(this); }

void Camera::OnDisabled() { std::erase(EnabledCameras(), this); }

float Camera::Aspect() const {
    const Vector2 size = ScreenSize();
    return size.x / size.y;
}

Matrix4 Camera::ViewMatrix() const {
    // Scale never reaches the view: a camera under a scaled parent still sees undistorted.
    const Transform& t = GetTransform();
    const Matrix4 world = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector3 nearPoint = ScreenToWorldPoint(Vector3(screenPoint, nearClipPlane));
    // Any greater depth on the same pixel gives the same direction; the ray starts on the near
    // plane.
    const Vector3 farPoint = ScreenToWorldPoint(Vector3(screenPoint, nearClipPlane + 1.f));
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix() * view;
    const Vector2 size = ScreenSize();
    // Here w equals the view depth, so it is 0 level with the camera. Behind it w is negative and
    // x and y come out mirrored; callers can tell by a negative z.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return Vector3{(clip.x / w * 0.5f + 0.5f) * size.x, (clip.y / w * 0.5f + 0.5f) * size.y, view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    // Through camera space: the point at depth z on the view ray of the pixel.
    const Vector2 size = ScreenSize();
    // On a screen 800 wide, x = 600 gives 0.5, halfway from the centre to the right edge.
    const Vector2 ndc{screenPoint.x / size.x * 2.f - 1.f, screenPoint.y / size.y * 2.f - 1.f};
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vector3 local{ndc.x * tanHalf * Aspect() * screenPoint.z, ndc.y * tanHalf * screenPoint.z, screenPoint.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

}  // namespace Engine
