/*
 * Declares a collider described by an unscaled centre and radius, which Shape() hands over for
 * ShapeFactory to scale.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    struct Settings {
        Vector3 center{0};
        float radius = 0.5f;
        bool isTrigger = false;
    };
    // Delegates so that the defaults live in Settings alone; the fields below have no radius
    // default.
    SphereCollider() : SphereCollider(Settings{}) {}
    explicit SphereCollider(Settings settings);

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderShape Shape() const override;

private:
    Vector3 _center;
    float _radius;
};

}  // namespace Engine
