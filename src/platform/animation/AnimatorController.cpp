/*
 * Builds a state machine from plain values, once, in the constructor. Parameters and states go in
 * first, because each transition is then resolved against the ones already accepted. A broken
 * entry is logged and skipped rather than thrown, so a mistake costs that entry and the
 * transitions that can no longer be resolved, while the rest is still built. Indices are positions
 * in vectors that only grow during construction, so an index stays right once it is stored.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/EngineLog.h"

namespace Engine {

AnimatorController::AnimatorController(std::string name, Definition definition) : Asset(std::move(name)) {
    AddParameters(std::move(definition.parameters));
    AddStates(std::move(definition.states));
    AddTransitions(definition.transitions);
    // Without states the default stays -1, and a default state named in the definition is not
    // reported.
    if (_states.empty()) return;
    _defaultState = 0;
    if (!definition.defaultState.empty()) {
        if (int s = StateIndex(definition.defaultState); s >= 0) _defaultState = s;
        else
            Report(fmt::format("default state '{}' does not exist; '{}' is used", definition.defaultState,
                               _states.front().description.name));
    }
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].description.name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::AddParameters(std::vector<AnimatorParameter> parameters) {
    for (AnimatorParameter& p : parameters) {
        // Checked against what was added so far, so of two parameters with one name the first is
        // kept.
        if (p.name.empty() || ParameterIndex(p.name) >= 0) {
            Report(fmt::format("parameter '{}' is unnamed or declared twice; left out", p.name));
            continue;
        }
        // A default written for a trigger is dropped, so readers of Parameters() find 0 there.
        if (p.type == AnimatorParameterType::Trigger) p.defaultValue = 0;
        _parameters.push_back(std::move(p));
    }
}

void AnimatorController::AddStates(std::vector<AnimatorState> states) {
    for (AnimatorState& s : states) {
        // kAnyState is reserved because AddTransitions tests `from` for it first: a state of that
        // name could not own transitions.
        if (s.name.empty() || s.name == kAnyState || StateIndex(s.name) >= 0) {
            Report(fmt::format("state '{}' is unnamed, reserved or declared twice; left out", s.name));
            continue;
        }
        State state;
        auto& tracks = s.clip.tracks;
        // Must come before the loop below: entry i of trackLimbs belongs to track i of the clip
        // that is kept.
        std::erase_if(tracks, [&](const LimbTrack& t) {
            if (!t.limb.empty() && !t.keys.empty()) return false;
            Report(fmt::format("clip '{}' has a track without limb name or keys; left out", s.clip.name));
            return true;
        });
        for (LimbTrack& t : tracks) {
            // The sampler needs keys in time order. Being stable, the sort keeps two keys at the
            // same time as written, which gives a jump: the value runs up to the first and goes on
            // from the second.
            std::stable_sort(t.keys.begin(), t.keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            state.trackLimbs.push_back(LimbIndex(t.limb));
        }
        state.speed = s.speed;
        state.clipLength = s.clip.Length();
        state.loop = s.clip.loop;
        state.sampler = ClipSampler(s.clip);
        // Moved last, since `tracks` refers into `s` and the lines above read its clip.
        state.description = std::move(s);
        _states.push_back(std::move(state));
    }
}

void AnimatorController::AddTransitions(const std::vector<AnimatorTransition>& transitions) {
    for (const AnimatorTransition& t : transitions) {
        Transition resolved;
        // Collected apart from _conditions, so a transition that fails at its third condition
        // leaves no stray entries behind.
        std::vector<Condition> conditions;
        if (std::string problem = Resolve(t, resolved, conditions); !problem.empty()) {
            Report(fmt::format("transition '{}' -> '{}': {}; left out", t.from, t.to, problem));
            continue;
        }
        // Taken before the insert. With 5 conditions stored and 2 new ones, the range is first 5,
        // count 2, and the next transition starts at 7.
        resolved.firstCondition = static_cast<std::uint32_t>(_conditions.size());
        resolved.conditionCount = static_cast<std::uint32_t>(conditions.size());
        _conditions.insert(_conditions.end(), conditions.begin(), conditions.end());
        // Resolve has already found the source state, so the index cannot be -1 here.
        if (t.from == kAnyState) _anyState.push_back(std::move(resolved));
        else _states[static_cast<std::size_t>(StateIndex(t.from))].transitions.push_back(std::move(resolved));
    }
}

std::string AnimatorController::Resolve(const AnimatorTransition& t, Transition& out,
                                        std::vector<Condition>& conditions) const {
    if (t.from != kAnyState && StateIndex(t.from) < 0) return "unknown source state";
    out.to = StateIndex(t.to);
    if (out.to < 0) return "unknown target state";
    if (t.conditions.empty() && !t.hasExitTime) return "neither a condition nor an exit time";
    for (const AnimatorCondition& c : t.conditions) {
        int p = ParameterIndex(c.parameter);
        if (p < 0) return fmt::format("unknown parameter '{}'", c.parameter);
        bool wantsTrigger = c.mode == AnimatorConditionMode::Trigger;
        bool isTrigger = _parameters[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger;
        if (wantsTrigger != isTrigger)
            return fmt::format("parameter '{}' has the wrong type for its condition", c.parameter);
        conditions.push_back({p, c.mode, c.threshold});
    }
    out.hasExitTime = t.hasExitTime;
    out.exitTime = t.exitTime;
    // A negative duration becomes 0, and so does NaN, since std::max keeps its first argument when
    // the comparison is false.
    out.duration = std::max(0.f, t.duration);
    out.canTransitionToSelf = t.canTransitionToSelf;
    return {};
}

// Gives tracks of different clips that name the same limb one shared index, adding the name at its
// first use.
int AnimatorController::LimbIndex(const std::string& limb) {
    auto it = std::find(_limbs.begin(), _limbs.end(), limb);
    if (it != _limbs.end()) return static_cast<int>(it - _limbs.begin());
    _limbs.push_back(limb);
    return static_cast<int>(_limbs.size()) - 1;
}

void AnimatorController::Report(std::string_view problem) const {
    EngineLog::Error(fmt::format("Animator controller '{}': {}", Name(), problem));
}

}  // namespace Engine
