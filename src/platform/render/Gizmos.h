#pragma once
// Debug shapes for one frame: any code may queue them while the frame runs; the windowed host draws
// them over the scene with the main camera, and every queue is dropped at the end of the frame.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace Engine {

class Gizmos {
public:
    struct Sphere {
        Vector3 center;
        float radius;
        Color color;
    };

    /// Colour given to the shapes queued from now on (white at start).
    static Color GetColor();
    static void SetColor(Color color);
    /// Queues a solid sphere in the current colour.
    static void DrawSphere(Vector3 center, float radius);
    /// Shapes queued this frame, in order.
    static const std::vector<Sphere>& Spheres();
};

}  // namespace Engine
