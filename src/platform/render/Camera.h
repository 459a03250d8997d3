#pragma once
// A perspective camera looking along its object's forward axis (+z). The world is left-handed
// (+x right, +y up, +z forward), so the projection is the left-handed one and +x lands on the
// right of the screen. Screen points are pixels with the origin bottom-left, as Screen measures.
// Main() is the first enabled camera marked main, in enable order.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace Engine {

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    bool isMain = true;

    static Camera* Main();
    /// Every enabled camera, in enable order.
    static const std::vector<Camera*>& AllCameras();

    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    /// The ray from the camera through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    /// Pixels (origin bottom-left) and, as z, the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The world point at distance z in front of the camera under a screen point.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Engine
