#pragma once
// Base of the joints that tie the Rigidbody on the joint's object to another body (or to a fixed
// point in the world when none is connected). The anchor and axes are in the object's local space;
// the connected body's side of the joint is fixed where it stands when the joint is first built,
// so a joint holds the two bodies in the relation they had at that moment.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

namespace PhysicsDetail {
struct JointRecord;
class PhysicsSystem;
}  // namespace PhysicsDetail

struct JointSettings {
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0};
    /// The joint's main axis: the twist axis of a character joint, the hinge axis of a hinge.
    Vector3 axis{1, 0, 0};
    /// Whether the two joined bodies still collide with each other.
    bool enableCollision = false;
};

/// Limits of a joint as the physics module builds them (angles in degrees).
struct JointLimits {
    enum class Kind { ConeTwist, Hinge };
    Kind kind = Kind::ConeTwist;
    Vector3 swingAxis{0, 1, 0};
    float swing1 = 0, swing2 = 0, twist = 0;  // cone-twist spans, each both ways
    bool useLimits = false;                   // hinge
    float min = 0, max = 0;                   // hinge range
};

class Joint : public Component {
public:
    const JointSettings& GetJointSettings() const { return _joint; }
    Rigidbody* ConnectedBody() const { return _joint.connectedBody.Get(); }
    /// Rebuilds the joint between this object's body and `body` (null: the world).
    void SetConnectedBody(Rigidbody* body);
    virtual JointLimits Limits() const = 0;

    void VisitRefs(RefVisitor& v) override { v(_joint.connectedBody); }
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    explicit Joint(JointSettings joint) : _joint(std::move(joint)) {}
    Joint(const Joint& other) : Component(other), _joint(other._joint) {}
    /// Subclasses call this after changing a limit.
    void LimitsChanged();

private:
    friend class PhysicsDetail::PhysicsSystem;
    JointSettings _joint;
    PhysicsDetail::JointRecord* _record = nullptr;
};

}  // namespace Engine
