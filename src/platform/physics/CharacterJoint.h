#pragma once
// A ball joint with a cone limit, for ragdoll limbs: the body twists about the joint axis within
// +-twistLimit and swings off it within +-swingLimit1 (about the swing axis) and +-swingLimit2
// (about the axis normal to both). Degrees.
#include "platform/physics/Joint.h"

namespace Engine {

class CharacterJoint : public Joint {
    ENGINE_COMPONENT(CharacterJoint)
public:
    struct Settings {
        JointSettings joint;
        Vector3 swingAxis{0, 1, 0};
        float swingLimit1 = 45;
        float swingLimit2 = 45;
        float twistLimit = 20;
    };
    CharacterJoint() : CharacterJoint(Settings{}) {}
    explicit CharacterJoint(Settings settings);

    void SetLimits(float swingLimit1, float swingLimit2, float twistLimit);
    JointLimits Limits() const override;

private:
    Vector3 _swingAxis;
    float _swing1, _swing2, _twist;
};

}  // namespace Engine
