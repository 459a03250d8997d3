#pragma once
// A hinge about the joint axis, optionally limited to [minAngle, maxAngle] degrees from the pose the
// bodies had when the joint was built.
#include "platform/physics/Joint.h"

namespace Engine {

class HingeJoint : public Joint {
    ENGINE_COMPONENT(HingeJoint)
public:
    struct Settings {
        JointSettings joint;
        bool useLimits = false;
        float minAngle = 0;
        float maxAngle = 0;
    };
    HingeJoint() : HingeJoint(Settings{}) {}
    explicit HingeJoint(Settings settings);

    /// Throws ArgumentError when min is greater than max.
    void SetLimits(bool useLimits, float minAngle, float maxAngle);
    JointLimits Limits() const override;

private:
    bool _useLimits;
    float _min, _max;
};

}  // namespace Engine
