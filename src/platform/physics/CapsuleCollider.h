#pragma once
#include "platform/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    struct Settings {
        Vector3 center{0};
        float radius = 0.5f;
        /// End to end, caps included; never less than twice the radius.
        float height = 2.f;
        /// Axis: 0 x, 1 y, 2 z.
        int direction = 1;
        bool isTrigger = false;
    };
    CapsuleCollider() : CapsuleCollider(Settings{}) {}
    explicit CapsuleCollider(Settings settings);

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    /// Throws ArgumentError for an axis other than 0, 1 or 2.
    void SetDirection(int direction);
    ColliderShape Shape() const override;

private:
    Vector3 _center;
    float _radius;
    float _height;
    int _direction;
};

}  // namespace Engine
