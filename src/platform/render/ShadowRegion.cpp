#include "platform/render/ShadowRegion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/ShadowMap.h"

namespace Engine {
namespace {
// The filter reads one texel either side of the shadow coordinate, each read bilinear: a little
// more than two texels, in clip units (the map spans 2).
constexpr float kFilterReach = 3.f * 2.f / static_cast<float>(ShadowMap::kSize);

Vector3 Corner(Vector3 lo, Vector3 hi, int i) {
    return {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

// A convex quad clipped by six planes keeps at most ten corners; the spare room is for rounding
// that leaves a corner a hair off a plane it was clipped to.
struct Polygon {
    std::array<Vector3, 16> points;
    int size = 0;
    void Add(Vector3 p) {
        if (size < static_cast<int>(points.size())) points[static_cast<std::size_t>(size++)] = p;
    }
};

/// The box's corners through `m` (with the perspective divide), as a box.
void Transform(const Matrix4& m, Vector3 lo, Vector3 hi, Vector3& outLo, Vector3& outHi) {
    for (int i = 0; i < 8; ++i) {
        const Vector4 q = m * Vector4(Corner(lo, hi, i), 1.f);
        const Vector3 p = Vector3(q) / q.w;
        outLo = i ? glm::min(outLo, p) : p;
        outHi = i ? glm::max(outHi, p) : p;
    }
}
}  // namespace

ShadowRegion::ShadowRegion(const Matrix4& lightViewProjection, Vector3 castersLo, Vector3 castersHi)
    : _lightViewProjection(lightViewProjection), _lightToWorld(glm::inverse(lightViewProjection)) {
    Transform(_lightViewProjection, castersLo, castersHi, _lo, _hi);
}

void ShadowRegion::Add(Vector3 lo, Vector3 hi) {
    Vector3 a, b;
    Transform(_lightViewProjection, lo, hi, a, b);
    _lo = glm::min(_lo, a);
    _hi = glm::max(_hi, b);
}

bool ShadowRegion::Touches(Vector3 lo, Vector3 hi) const {
    Vector3 a, b;
    Transform(_lightViewProjection, lo, hi, a, b);
    return b.x > _lo.x - kFilterReach && a.x < _hi.x + kFilterReach && b.y > _lo.y - kFilterReach &&
           a.y < _hi.y + kFilterReach && b.z > _lo.z && a.z < 1.f;
}

std::optional<ScreenRect> ShadowRegion::OnScreen(Vector3 lo, Vector3 hi, const Matrix4& viewProjection,
                                                 Vector2Int screen) const {
    // In light clip space the region is a box and the receiver a slanted one: each face of the
    // receiver is clipped to the region's six planes, and what is left bounds the shadowed part.
    const Vector3 regionLo{_lo.x - kFilterReach, _lo.y - kFilterReach, _lo.z};
    const Vector3 regionHi{_hi.x + kFilterReach, _hi.y + kFilterReach, 1.f};
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) corners[i] = Vector3(_lightViewProjection * Vector4(Corner(lo, hi, i), 1.f));
    // Every receiver of every frame comes through here, so the polygons live on the stack.
    Polygon polygon, clipped;
    bool any = false;
    Vector3 worldLo{0}, worldHi{0};
    for (const auto& face : kFaces) {
        polygon.size = 4;
        for (int i = 0; i < 4; ++i) polygon.points[i] = corners[face[i]];
        for (int plane = 0; plane < 6 && polygon.size > 0; ++plane) {
            const int axis = plane / 2;
            const bool upper = plane % 2 == 1;
            const float bound = upper ? regionHi[axis] : regionLo[axis];
            const auto inside = [&](Vector3 p) { return upper ? p[axis] <= bound : p[axis] >= bound; };
            clipped.size = 0;
            for (int i = 0; i < polygon.size; ++i) {
                const Vector3 a = polygon.points[i], b = polygon.points[(i + 1) % polygon.size];
                if (inside(a)) clipped.Add(a);
                if (inside(a) != inside(b)) clipped.Add(glm::mix(a, b, (bound - a[axis]) / (b[axis] - a[axis])));
            }
            std::swap(polygon, clipped);
        }
        for (int i = 0; i < polygon.size; ++i) {
            const Vector4 q = _lightToWorld * Vector4(polygon.points[i], 1.f);
            const Vector3 p = Vector3(q) / q.w;
            worldLo = any ? glm::min(worldLo, p) : p;
            worldHi = any ? glm::max(worldHi, p) : p;
            any = true;
        }
    }
    if (!any) return ScreenRect{};
    // A hair wider than the clipped part, against rounding on the way back to the world.
    const Vector3 margin = (hi - lo) * 1e-4f + Vector3(1e-3f);
    return BoxOnScreen(glm::max(worldLo - margin, lo), glm::min(worldHi + margin, hi), viewProjection, screen);
}

std::optional<ScreenRect> ShadowRegion::BoxOnScreen(Vector3 lo, Vector3 hi, const Matrix4& viewProjection,
                                                    Vector2Int screen) {
    if (glm::any(glm::greaterThan(lo, hi))) return ScreenRect{};
    Vector2 min{0}, max{0};
    for (int i = 0; i < 8; ++i) {
        const Vector4 q = viewProjection * Vector4(Corner(lo, hi, i), 1.f);
        if (q.w <= 1e-4f) return std::nullopt;
        const Vector2 p = Vector2(q) / q.w;
        min = i ? glm::min(min, p) : p;
        max = i ? glm::max(max, p) : p;
    }
    // Rounded outward by a pixel: the rectangle must hold every pixel the box may touch.
    const auto pixel = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    const int x0 = std::clamp(static_cast<int>(std::floor(pixel(min.x, screen.x))) - 1, 0, screen.x);
    const int y0 = std::clamp(static_cast<int>(std::floor(pixel(min.y, screen.y))) - 1, 0, screen.y);
    const int x1 = std::clamp(static_cast<int>(std::ceil(pixel(max.x, screen.x))) + 1, 0, screen.x);
    const int y1 = std::clamp(static_cast<int>(std::ceil(pixel(max.y, screen.y))) + 1, 0, screen.y);
    return ScreenRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace Engine
