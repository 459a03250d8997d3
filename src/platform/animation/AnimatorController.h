#pragma once
// The description of a state machine that animators share by reference: parameters, states with
// their clips, and transitions. Content writes it once as plain values; the constructor checks it,
// reports every broken entry in one error line each and leaves that entry out, and resolves names
// to indices so that animators never look names up while they evaluate.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorTransition.h"
#include "platform/animation/ClipSampler.h"
#include "platform/core/Asset.h"

namespace Engine {

enum class AnimatorParameterType { Int, Trigger };

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Int;
    int defaultValue = 0;  // integers only
};

struct AnimatorState {
    std::string name{};
    AnimationClip clip{};
    float speed = 1;  // clip seconds per second of game time
};

class AnimatorController final : public Asset {
public:
    struct Definition {
        std::vector<AnimatorParameter> parameters{};
        std::vector<AnimatorState> states{};
        std::vector<AnimatorTransition> transitions{};
        std::string defaultState{};  // empty: the first state
    };

    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        int threshold;
    };
    struct Transition {
        int to;
        // Into the controller's one array of conditions, which the checks of a frame read in a row.
        std::uint32_t firstCondition;
        std::uint32_t conditionCount;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    /// What a frame reads comes first, together, with copies of the description's speed and loop.
    struct State {
        float speed = 1;
        float clipLength = 0;  // the clip's Length()
        bool loop = false;
        std::vector<int> trackLimbs;  // per clip track: index into Limbs()
        std::vector<Transition> transitions;
        ClipSampler sampler;        // the clip, prepared for sampling every frame
        AnimatorState description;  // keys sorted by time, empty tracks left out

        /// Clip-local time for `stateTime` seconds of play, as AnimationClip::LocalTime gives it.
        float LocalTime(float stateTime) const { return AnimationClip::LocalTime(loop, stateTime, clipLength); }
    };

    AnimatorController(std::string name, Definition definition);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& AnyStateTransitions() const { return _anyState; }
    std::span<const Condition> ConditionsOf(const Transition& t) const {
        return {_conditions.data() + t.firstCondition, t.conditionCount};
    }
    /// Every limb name used by any clip, once each.
    const std::vector<std::string>& Limbs() const { return _limbs; }
    /// -1 when the controller has no states.
    int DefaultState() const { return _defaultState; }

    /// -1 when unknown.
    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;

private:
    void AddParameters(std::vector<AnimatorParameter> parameters);
    void AddStates(std::vector<AnimatorState> states);
    void AddTransitions(const std::vector<AnimatorTransition>& transitions);
    /// The problem with `t`, or empty when `out` holds its resolved form and `conditions` its
    /// resolved conditions.
    std::string Resolve(const AnimatorTransition& t, Transition& out, std::vector<Condition>& conditions) const;
    int LimbIndex(const std::string& limb);
    void Report(std::string_view problem) const;

    std::vector<AnimatorParameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _anyState;
    std::vector<Condition> _conditions;
    std::vector<std::string> _limbs;
    int _defaultState = -1;
};

}  // namespace Engine
