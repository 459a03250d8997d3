#pragma once
// How a state machine leaves a state: conditions on parameters, an optional exit time, and an
// optional crossfade. Written by content as plain values; the controller checks and resolves them.
#include <string>
#include <vector>

namespace Engine {

/// `from` value of a transition that is checked in every state, before the state's own ones.
inline constexpr const char kAnyState[] = "Any State";

enum class AnimatorConditionMode { Trigger, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    int threshold = 0;  // compared with an integer parameter; unused for triggers
};

struct AnimatorTransition {
    std::string from{};  // a state name, or kAnyState
    std::string to{};
    /// All must hold. A trigger used here is consumed when the transition fires.
    std::vector<AnimatorCondition> conditions{};
    /// With an exit time the transition waits until the state has played `exitTime` clip lengths.
    bool hasExitTime = false;
    float exitTime = 1;
    /// Crossfade seconds from the pose at the moment of the switch to the new state's clip.
    float duration = 0;
    /// Whether a transition from kAnyState may restart the state it is already in.
    bool canTransitionToSelf = false;
};

}  // namespace Engine
