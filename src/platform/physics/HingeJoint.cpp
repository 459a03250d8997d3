/*
 * Holds a hinge's angle limits and hands them out as a JointLimits copy; construction and later
 * changes both go through SetLimits.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/Errors.h"

namespace Engine {

HingeJoint::HingeJoint(Settings settings) : Joint(std::move(settings.joint)), _useLimits(false), _min(0), _max(0) {
    SetLimits(settings.useLimits, settings.minAngle, settings.maxAngle);
}

void HingeJoint::SetLimits(bool useLimits, float minAngle, float maxAngle) {
    // Checked before any member is written, so a throw keeps the old limits; equal angles pass.
    if (minAngle > maxAngle) throw ArgumentError("hinge limits: the minimum angle is greater than the maximum");
    _useLimits = useLimits;
    _min = minAngle;
    _max = maxAngle;
    LimitsChanged();
}

JointLimits HingeJoint::Limits() const {
    JointLimits l;
    l.kind = JointLimits::Kind::Hinge;
    l.useLimits = _useLimits;
    l.min = _min;
    l.max = _max;
    return l;
}

}  // namespace Engine
