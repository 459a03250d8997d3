/*
 * Keeps a joint's swing axis and angle limits and hands them out as cone-twist JointLimits.
 */
#include "platform/physics/CharacterJoint.h"

namespace Engine {

CharacterJoint::CharacterJoint(Settings settings)
    : Joint(std::move(settings.joint)),
      _swingAxis(settings.swingAxis),
      _swing1(settings.swingLimit1),
      _swing2(settings.swingLimit2),
      _twist(settings.twistLimit) {}

// All three limits are stored before the one LimitsChanged call, so it never sees a mix of old and
// new.
void CharacterJoint::SetLimits(float swingLimit1, float swingLimit2, float twistLimit) {
    _swing1 = swingLimit1;
    _swing2 = swingLimit2;
    _twist = twistLimit;
    LimitsChanged();
}

JointLimits CharacterJoint::Limits() const {
    JointLimits l;
    l.kind = JointLimits::Kind::ConeTwist;
    l.swingAxis = _swingAxis;
    l.swing1 = _swing1;
    l.swing2 = _swing2;
    l.twist = _twist;
    return l;
}

}  // namespace Engine
