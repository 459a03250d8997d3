#pragma once
// Where a frame's shadows can fall. The shadow map holds a nearer depth only under the casters
// drawn into it, so a receiver is darkened only where it lies under their footprint (widened by
// the filter's reach) and beyond the nearest of them along the light. Receivers wholly outside are
// drawn lit without shadow lookups; a large receiver only partly inside (the ground) does its
// lookups only within the screen rectangle of the part that is.
#include <optional>

#include "platform/core/Math.h"

namespace Engine {

/// Pixels from the bottom-left corner, as glScissor takes them.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
    long long Area() const { return static_cast<long long>(width) * height; }
};

class ShadowRegion {
public:
    /// The casters' bounds in the shadow map's clip space.
    ShadowRegion(const Matrix4& lightViewProjection, Vector3 castersLo, Vector3 castersHi);
    /// Widens the region by another caster's world box.
    void Add(Vector3 lo, Vector3 hi);

    /// Whether any of the world box may be darkened.
    bool Touches(Vector3 lo, Vector3 hi) const;
    /// The screen rectangle, at `screen` size, holding every pixel of the world box that may be
    /// darkened; none when it cannot be bounded (part of it lies behind the camera).
    std::optional<ScreenRect> OnScreen(Vector3 lo, Vector3 hi, const Matrix4& viewProjection, Vector2Int screen) const;
    /// The screen rectangle of the whole world box; none as for OnScreen.
    static std::optional<ScreenRect> BoxOnScreen(Vector3 lo, Vector3 hi, const Matrix4& viewProjection,
                                                 Vector2Int screen);

private:
    Matrix4 _lightViewProjection, _lightToWorld;
    Vector3 _lo, _hi;  // clip space
};

}  // namespace Engine
