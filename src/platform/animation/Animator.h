#pragma once
// Runs a shared AnimatorController on one object: integer parameters and triggers, the current
// state and its clip time, and the pose of the limbs the clips name.
//
// Once per frame, with the scaled frame time: the state's time advances, then the first transition
// that is ready fires (any-state transitions first, then the state's own, in declaration order; at
// most one per frame, consuming the triggers its conditions use), then the current clip poses the
// limbs. A trigger stays set until a transition consumes it or ResetTrigger clears it.
//
// Limbs are found by name among the object's descendants (depth first, inactive ones included)
// at the first evaluation and held as handles, which a copy remaps to its own limbs. A disabled
// animator never touches the limbs, so a ragdoll can own them; parameters and Play still work and
// take effect once it is enabled again. Unknown parameter, state and limb names are reported once
// per animator and name, and the call does nothing.
//
// A rotation the clip holds still (on a key, or between two equal keys) is not written again while
// the limb keeps what the last write stored. A position is written every frame unless the track
// before it wrote the same limb's rotation and the limb holds that position already: physics takes a
// write as a move of the bodies and colliders on the limb, and races depend on when those happen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace Engine {

class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    Animator() = default;
    explicit Animator(AnimatorController* controller) { SetController(controller); }

    AnimatorController* Controller() const { return _controller.Get(); }
    /// Starts over in the controller's default state with default parameter values.
    void SetController(AnimatorController* controller);

    void SetInteger(std::string_view name, int value);
    /// 0 for an unknown parameter.
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Switches to the state at once, from the start of its clip and without a crossfade.
    void Play(std::string_view stateName);

    /// Empty without a controller.
    const std::string& CurrentStateName() const;
    /// Seconds of clip time played in the current state.
    float CurrentStateTime() const { return _time; }
    bool IsInTransition() const { return _fadeDuration > 0 && _fadeElapsed < _fadeDuration; }

    void OnFrame() override;
    void VisitRefs(RefVisitor& v) override {
        v(_controller);
        v(_limbs);
    }

private:
    struct Pose {
        Quaternion rotation;
        Vector3 position;
    };
    /// The last held rotation written to a limb, and what the limb stored of it.
    struct HeldRotation {
        bool valid = false;
        Quaternion written{1, 0, 0, 0};
        Quaternion stored{1, 0, 0, 0};
    };
    /// Index of a parameter of that type, or -1 after reporting the misuse.
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    /// The first transition ready, or null; then no transition can be ready before `until` state
    /// seconds while no parameter changes.
    const AnimatorController::Transition* ReadyTransition(const AnimatorController& c, float& until) const;
    /// Lowers `until` to the exit time `t` waits for, if it does.
    bool Holds(const AnimatorController& c, const AnimatorController::Transition& t, float& until) const;
    /// Sets parameter `p`; a change wakes the transition checks.
    void SetValue(int p, int value);
    void Fire(const AnimatorController& c, const AnimatorController::Transition& t);
    void Enter(int state, float fadeDuration);
    void Bind(const AnimatorController& c);
    void ApplyPose(const AnimatorController& c);
    /// Writes `q`, unless the limb already holds what writing it gave before; whether it wrote.
    static bool Hold(Transform& limb, HeldRotation& held, Quaternion q);
    void ReportOnce(const std::string& key, std::string_view problem) const;

    /// Per controller limb: the limb, or null once gone; taken from the limbs' handles and trusted
    /// until a transform leaves its place (a destroyed limb does so first). A copy takes its own.
    struct Targets {
        std::vector<Transform*> limbs;
        bool taken = false;
        std::uint64_t detachVersion = 0;

        Targets() = default;
        Targets(const Targets&) {}
        Targets& operator=(const Targets&) {
            taken = false;
            return *this;
        }
    };

    /// The parameter Parameter found last: the game sets the same one by name every frame, and a
    /// name compared here spares reading the controller's list. Forgotten with the controller.
    struct FoundParameter {
        std::string name;
        int index = -1;
        AnimatorParameterType type = AnimatorParameterType::Int;
    };

    // What every frame reads first, together; parameters set by name first of all.
    Ref<AnimatorController> _controller;
    mutable FoundParameter _found;
    std::vector<int> _values;  // per parameter; triggers hold 1 while set
    int _state = -1;
    float _time = 0;
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    // Whether the last check found no transition ready, and the state time from which one may be:
    // until then, and while no parameter changes, the check would find the same.
    bool _calm = false;
    float _calmUntil = 0;
    bool _bound = false;
    Targets _targets;
    std::vector<HeldRotation> _held;     // per controller limb
    std::vector<Pose> _fadeFrom;         // per limb, the pose at the start of the crossfade
    std::vector<Ref<Transform>> _limbs;  // per controller limb; empty where not found
    mutable std::vector<std::string> _reported;
};

}  // namespace Engine
