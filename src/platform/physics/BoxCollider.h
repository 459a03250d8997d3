/*
 * A box-shaped collider, set up from a Settings value and changed through its setters.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    struct Settings {
        Vector3 center{0};
        Vector3 size{1};
        bool isTrigger = false;
    };
    // Without arguments the box is solid, of size 1 on each axis, centred on the object's origin.
    BoxCollider() : BoxCollider(Settings{}) {}
    explicit BoxCollider(Settings settings);

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    ColliderShape Shape() const override;

private:
    Vector3 _center;
    Vector3 _size;
};

}  // namespace Engine
